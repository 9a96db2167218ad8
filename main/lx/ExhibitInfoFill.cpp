// Filling the exhibit page from its record, top to bottom on a running cursor.
#include <cmath>

#include "main/FlurryAnalytics.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/FlurryCodes.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;

namespace {

// The keys that tell the two record shapes apart. Both have id, title and image; the older one is
// known by keys such as author and start-date, the current one by opening_date and closing_date.
const std::vector<std::string> OLDER_SHAPE = {
    "id", "title", "image", "author", "author-id", "start-date", "end-date", "video", "info"};
const std::vector<std::string> CURRENT_SHAPE = {"id",           "title",        "image",
                                                "opening_date", "closing_date", "description"};
constexpr double AUTHORS_X = 44;
// Only a starting height: fillCurrentShape moves the labels to its cursor later.
constexpr double AUTHORS_Y = 195;
constexpr double LABEL_GAP = 6;
constexpr const char* WRAP_INDENT = "       ";

double bottomOf(const DisplayObject& part) {
    return part.y() + part.height();
}

// The integer value of a number or numeric text; fallback for anything else.
std::int64_t integerOf(const JsonValue& value, std::int64_t fallback) {
    if (value.isNumber() || value.isString()) return value.asInt(fallback);
    return fallback;
}

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

}  // namespace

// The older shape is tried first, and a record that matches neither fills nothing. applyIsEvent
// runs in every case, a failed answer included.
void ExhibitInfo::listLoaded(const std::string& body) {
    Home::listLoaded(body);
    if (answerSucceeded(_data, _listStatus) && _data.isObject() && !_data.empty()) {
        const JsonValue item = record();
        if (BMUtils::validateObject(item, OLDER_SHAPE)) {
            fillOlderShape(item);
        } else if (BMUtils::validateObject(item, CURRENT_SHAPE)) {
            fillCurrentShape(item);
        }
    }
    applyIsEvent();
}

// No cursor runs here: apart from the author arrow, the parts stay where they already are.
void ExhibitInfo::fillOlderShape(const JsonValue& item) {
    title_txt->setText(BMUtils::cutSingleLine(*title_txt, upper(item["title"].asString())));
    fillAuthorLine(item["author"].asString());
    if (authorArrow_mc) authorArrow_mc->setVisible(true);
    const auto start = DateInfo::formatDateFromUnixString(item["start-date"].asNumber());
    const auto end = DateInfo::formatDateFromUnixString(item["end-date"].asNumber());
    const std::string line = upper(start.shortString + " - " + end.shortString);
    if (date_txt) {
        date_txt->setText(line);
    } else if (date_mc) {
        if (auto text = platform::child<TextField>(*date_mc, "txt")) text->setText(line);
    }
    if (panelBtn0) panelBtn0->setVisible(true);
    if (bpanel_mc) bpanel_mc->setVisible(true);
    if (info_txt) {
        info_txt->setHtmlText(item["info"].asString());
        info_txt->setAutoSize(platform::AutoSize::Left);
        // Read after auto-sizing, so the height is that of the filled text. The title's top offset
        // is reused as the bottom margin: text at 300, 200 high, with the title at 20 gives 520.
        if (panelBg_mc) panelBg_mc->setHeight(info_txt->y() + info_txt->height() + title_txt->y());
    }
}

// cursor holds the y of the next block: a block is set there and cursor moves to its bottom plus a
// gap. Reordering the blocks therefore reorders the page, and text must be set before its height
// is read.
void ExhibitInfo::fillCurrentShape(const JsonValue& item) {
    preloader_mc->setY(panelStartY / 2);
    JsonValue visit = JsonValue::object();
    visit.set("id", item["id"]);
    visit.set("name", item["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::GO_EXHIBIT, visit);

    const std::string title = upper(item["title"].asString());
    // A multiline title grows with its text and pushes what follows further down; a single-line
    // one is cut to fit.
    if (title_txt->multiline()) {
        title_txt->setAutoSize(platform::AutoSize::Left);
        title_txt->setText(title);
    } else {
        title_txt->setText(BMUtils::cutSingleLine(*title_txt, title));
    }
    // A title at 20 that is 40 high starts the next block at 74.
    double cursor = title_txt->y() + title_txt->height() + 14;

    const JsonValue artists = item["artists"];
    // An unnamed first artist counts as none here, while applyArtworksButton asks only for a
    // non-empty list.
    const bool hasArtists = artists.isArray() && !artists.empty() &&
                            !artists[std::size_t{0}]["name"].asString().empty();
    if (hasArtists) {
        makeArtistLabels(artists.elements());
    } else {
        JsonValue placeholder = JsonValue::object();
        placeholder.set("name", "-");
        makeArtistLabels({placeholder});
    }
    if (bpanel_mc) {
        // Only the value 1 means liked; a missing or unreadable one counts as not liked.
        liked_ = integerOf(item["liked"], 0) == 1;
        tintLikeIcon(liked_);
    }
    if (!isEvent() && author_txt) {
        // The single line names the first artist.
        fillAuthorLine(hasArtists ? artists[std::size_t{0}]["name"].asString() : "-");
        author_txt->setY(cursor);
        // fillAuthorLine set the arrow by the line's old y, so it has to follow the move.
        if (authorArrow_mc) authorArrow_mc->setY(cursor + 3);
        cursor = bottomOf(*author_txt) + 25;
    }
    if (hline_mc) {
        hline_mc->setVisible(true);
        hline_mc->setY(cursor);
        cursor = bottomOf(*hline_mc) + 25;
    } else {
        // Without the rule its gap stays: from 100 the cursor goes to 125, against 127 with a rule
        // 2 high.
        cursor += 25;
    }
    if (gallery_mc) {
        const JsonValue gallery = item["gallery"];
        // The name shows whenever it is given; only the tap needs the id.
        const std::string name = gallery["title"].isNull() ? "" : gallery["title"].asString();
        setGalleryLabel(name.empty() ? "-" : name, true);
        gallery_mc->setY(cursor);
        for (const auto& button : {addToMap_btn, removeFromMap_btn})
            if (button) button->setY(cursor - 4);
        cursor = bottomOf(*gallery_mc) + 15;
    }
    const bool onMap = integerOf(item["on_map"], 0) != 0;
    // At most one of the two buttons shows. Any non-zero on_map counts as on the map; a missing
    // one reads as 0, which offers adding.
    if (addToMap_btn) addToMap_btn->setVisible(!onMap);
    if (removeFromMap_btn) removeFromMap_btn->setVisible(onMap);

    const std::string opening = item["opening_date"].asString();
    if (!opening.empty()) {
        std::string line = DateInfo::formatDate(opening).shortString;
        const std::string closing = item["closing_date"].asString();
        if (!closing.empty()) line += " - " + DateInfo::formatDate(closing).shortString;
        line = upper(line);
        if (date_txt) {
            date_txt->setText(line);
            // date_txt stays where it is and the cursor jumps to below it; date_mc in the other
            // branch is moved to the cursor instead.
            cursor = date_txt->y() + date_txt->height() + 30;
        } else if (date_mc) {
            if (auto text = platform::child<TextField>(*date_mc, "txt")) text->setText(line);
            date_mc->setY(cursor);
            cursor = bottomOf(*date_mc) + 30;
        }
    }
    // An event's artists take their place in the flow too, so that its labels never sit on
    // the lines around them.
    if (authors_mc) {
        authors_mc->setY(cursor);
        cursor = bottomOf(*authors_mc) + 25;
    }
    if (panelBtn0) panelBtn0->setVisible(true);
    if (bpanel_mc) bpanel_mc->setVisible(true);
    if (info_txt) {
        info_txt->setHtmlText(item["description"].asString() + "<br><br><br><br><br><br>");
        info_txt->setAutoSize(platform::AutoSize::Left);
    }
    applyArtworksButton(item);
    if (hline2_mc) {
        hline2_mc->setVisible(true);
        hline2_mc->setY(cursor);
        cursor = bottomOf(*hline2_mc) + 25;
    } else {
        cursor += 25;
    }
    if (info_txt) info_txt->setY(cursor);
    if (dicon_mc) dicon_mc->setVisible(true);
}

void ExhibitInfo::applyArtworksButton(const JsonValue& item) {
    const JsonValue artists = item["artists"];
    const bool hasArtists = artists.isArray() && !artists.empty();
    // bottomBtn0 is looked at only when there is no panelBtn0.
    const std::shared_ptr<DisplayObject> button = panelBtn0 ? panelBtn0 : bottomBtn0;
    if (!button) return;
    button->setAlpha(hasArtists ? 1 : DIMMED);
    button->setTouchable(hasArtists);
    if (button == bottomBtn0) {
        const JsonValue count = item["artworks_count"];
        // A missing count leaves the button showing; 0, 1 or an unreadable value hides it, and 2
        // shows it.
        const bool hidden = item.has("artworks_count") && integerOf(count, 0) < 2;
        button->setVisible(!hidden);
    }
}

void ExhibitInfo::fillAuthorLine(const std::string& name) {
    if (!author_txt) return;
    author_txt->setAutoSize(platform::AutoSize::None);
    // The field goes back to a fixed width before the cut, so each refill is cut against the same
    // width and not one left by an earlier text. A negative authorWidth_ leaves the width alone.
    if (authorWidth_ >= 0) author_txt->setWidth(authorWidth_);
    const std::string html = labelHtml(AUTHOR_LABEL, "[author]", name);
    author_txt->setHtmlText(BMUtils::cutSingleLine(*author_txt, html, BMUtils::TextMarkup::Html));
    if (authorArrow_mc) {
        authorArrow_mc->setVisible(true);
        const double lineWidth = author_txt->numLines() > 0 ? author_txt->lineMetrics(0).width : 0;
        authorArrow_mc->setX(author_txt->x() + TextField::GUTTER + lineWidth + 12);
        authorArrow_mc->setY(author_txt->y() + 3);
    }
}

void ExhibitInfo::makeArtistLabels(const std::vector<JsonValue>& artists) {
    if (!authors_mc) {
        authors_mc = std::make_shared<platform::Container>();
        authors_mc->setName("authors_mc");
        panel_mc->addChild(authors_mc);
    }
    authors_mc->setX(AUTHORS_X);
    authors_mc->setY(AUTHORS_Y);
    // The views, authors_ and authorIds_ are emptied together, since handleTap finds an id by its
    // label's position.
    authors_mc->removeChildren();
    authors_.clear();
    authorIds_.clear();
    // Rows fill 70 per cent of the panel: 448 for a width of 640, which is also the width assumed
    // when there is no background.
    const double rowLimit = std::floor(0.7 * (panelBg_mc ? panelBg_mc->width() : 640));
    double rowX = 0;
    double rowY = 0;
    for (std::size_t index = 0; index < artists.size(); ++index) {
        const JsonValue& artist = artists[index];
        auto view = std::dynamic_pointer_cast<platform::Container>(
            platform::DesignLibrary::instance().build("exhibitAuthor2"));
        // If the library gives no container for this name, or one without a txt field, the artist
        // still gets a plain text label.
        if (!view) view = std::make_shared<platform::Container>();
        auto text = platform::child<TextField>(*view, "txt");
        if (!text) {
            text = std::make_shared<TextField>();
            text->setName("txt");
            view->addChild(text);
        }
        std::string html = labelHtml(index == 0 ? FIRST_ARTIST_LABEL : ARTIST_LABEL, "[author]",
                                     artist["name"].asString());
        // Added before measuring, so that the comma counts towards the row.
        if (index + 1 < artists.size()) html += ",";
        text->setAutoSize(platform::AutoSize::Left);
        text->setHtmlText(html);
        view->setChildrenTouchable(false);
        const double labelWidth = text->width();
        // With a limit of 448 and labels 200, 200 and 100 wide, the first sits at 0, the second at
        // 206, and the third, which would reach 512, starts a new row.
        if (rowX + labelWidth < rowLimit) {
            view->setX(rowX);
            view->setY(rowY);
            rowX += labelWidth + LABEL_GAP;
        } else {
            text->setHtmlText(WRAP_INDENT + html);
            rowX = 0;
            rowY += text->height() + LABEL_GAP;
            view->setX(0);
            view->setY(rowY);
            // Measured again because the indent has been added to the text.
            rowX = text->width() + LABEL_GAP;
        }
        if (auto arrow = platform::findChild(*view, "arrow_mc")) {
            const double lineWidth = text->numLines() > 0 ? text->lineMetrics(0).width : 0;
            arrow->setX(text->x() + TextField::GUTTER + lineWidth + 12);
            arrow->setY(text->y() + 3);
        }
        authors_mc->addChild(view);
        authors_.push_back(view);
        authorIds_.push_back(artist["id"]);
    }
}
