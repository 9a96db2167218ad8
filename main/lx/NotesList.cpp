/*
 * Turns a server list of notes into rows and opens a tapped row's note in a pop-up, leaving
 * loading, paging and scrolling to the base class. When a page arrives, the base's listLoaded
 * calls detectObjectsArray, which builds a record per note, and hands the records to addCards. The
 * record travels with its row in card.data, and mUp reads the note from there. The window's pt_mc
 * says which row is open, and that row's check clip is moved between frames 1 and 2 to match.
 */
#include "main/lx/NotesList.h"

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/time/WallClock.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::JsonValue;

namespace {

constexpr double EMPTY_FADE_DELAY = 1.0 / 6;
constexpr double EMPTY_FADE_SECONDS = 0.1;
constexpr double END_SPACE = 1.5;

// Pads one digit to two: 7 gives "07", while 24 stays "24".
std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void checkFrame(ListPoint& row, int frame) {
    if (auto check = platform::child<platform::Clip>(row, "check_mc")) check->gotoAndStop(frame);
}

}  // namespace

// A date of 7 March 2024 with time "14:05" gives "[03/07/24 14:05] " before the title. The title
// alone is escaped, because the font tag around it must stay markup.
std::string NotesList::rowLabel(const JsonValue& record) {
    std::string label;
    const FormattedDate formatted = DateInfo::formatDate(record["updated_at"].asString());
    if (formatted.date) {
        // The day shown is the local one, so it can differ from the day in the record near
        // midnight.
        const platform::WallTime day = platform::WallClock::toLocal(*formatted.date);
        label =
            "[" + twoDigits(day.month) + "/" + twoDigits(day.day) + "/" + twoDigits(day.year % 100);
        if (!formatted.time.empty()) label += " " + formatted.time;
        label += "] ";
    }
    return label + "<font face='LetoSans Bold'>" +
           platform::text::HtmlMarkup::escapeText(record["artwork"]["title"].asString());
}

// The keys set here are read back elsewhere: writeTexts takes "html-title" and mUp takes "notes".
// A note that is missing or not a string becomes "", which makes mUp ignore the tap.
JsonValue NotesList::rowRecord(const JsonValue& element) {
    JsonValue row = JsonValue::object();
    const std::string label = rowLabel(element);
    row.set("id", element["id"]);
    row.set("type", JsonValue(NOTES_TYPE));
    row.set("title", JsonValue(label));
    row.set("html-title", JsonValue(label));
    row.set("notes", JsonValue(element["note"].isString() ? element["note"].asString() : ""));
    row.set("locked", JsonValue(true));
    row.set("fullData", element);
    row.set("curX", JsonValue(ROW_X));
    return row;
}

// Replaces the base's ten-row layout tables with a single row, index 0, which is the index
// detectLinkage returns. A second kind of row would need an entry in all four tables.
NotesList::NotesList() {
    startYs = {TOP_Y};
    DXs = {0};
    DYs = {1};
    COLS = {1};
}

void NotesList::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    win_mc = platform::child<WorkInfoWin>(*this, "win_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    tabs_mc = platform::findChild(*this, "tabs_mc");
    // The tabs are never shown here but stay in place, since init measures their bottom edge.
    if (tabs_mc) {
        tabs_mc->setVisible(false);
        tabs_mc->setTouchable(false);
    }
    // Hidden through alpha rather than visibility, because listLoaded fades the message in by
    // tweening alpha.
    if (empty_mc) {
        empty_mc->setTouchable(false);
        empty_mc->setAlpha(0);
    }
    if (win_mc) {
        win_mc->setVisible(false);
        win_mc->addEventListener(BMEvent::WIN_CLOSE, [this](platform::Event&) { popupClosed(); });
    }
}

void NotesList::setListType(const std::string& type) {
    if (type == NOTES_TYPE) rowType_ = type;
}

// Replaces the base build without calling it, so it repeats the once-until-reset guard and stores
// conf and _type, which reload needs. The path comes from "notes" and no id variables are sent.
void NotesList::build(const platform::XmlNode& section, const std::string& type,
                      const std::string& align) {
    if (_built) return;
    _built = true;
    conf = section;
    _type = type;
    loadList(section.childText("notes"), {}, {}, false, align);
}

void NotesList::hideEmpty() {
    if (!empty_mc) return;
    // A fade still waiting out its delay would bring the message back after the alpha is cleared,
    // so it is stopped first.
    platform::Tween::killTweensOf(empty_mc.get());
    empty_mc->setAlpha(0);
}

void NotesList::loadList(const std::string& listPath, const std::string& pointPath,
                         const platform::UrlVariables& loadingInfo, bool nextPage,
                         const std::string& align, const std::string& method) {
    ObjectsList::loadList(listPath, pointPath, loadingInfo, nextPage, align, method);
    hideEmpty();
}

ObjectsList::Linkage NotesList::detectLinkage(const JsonValue&) {
    return {"notesListPoint", 0};
}

std::vector<JsonValue> NotesList::detectObjectsArray() {
    std::vector<JsonValue> rows;
    // Elements that are not objects are skipped: five elements with one null among them give four
    // rows. The base has already made sure that "data" is an array.
    for (const JsonValue& element : _data["data"].elements())
        if (element.isObject()) rows.push_back(rowRecord(element));
    return rows;
}

std::optional<bool> NotesList::listLoaded(const platform::HttpCompleteEvent* event,
                                          std::optional<JsonValue> page) {
    const std::optional<bool> taken = ObjectsList::listLoaded(event, std::move(page));
    // A rejected answer (false) and an identical first page (none) both fail this test. An empty
    // later page does too, as rows are still present.
    if (taken == true && _data["data"].empty() && images.empty() && empty_mc) {
        platform::TweenOptions options;
        options.ease = platform::Easing::linear;
        // The fade starts after 1/6 s and lasts 0.1 s, so the message is fully visible about 0.27
        // s after the answer.
        options.delay = EMPTY_FADE_DELAY;
        platform::Tween::killTweensOf(empty_mc.get());
        platform::Tween::to(*empty_mc, EMPTY_FADE_SECONDS, {{platform::TweenProperty::Alpha, 1}},
                            options);
    }
    return taken;
}

// Hangs a transparent mark below the last row to extend the content, so the list can scroll a
// little past it. An empty page returns early and leaves the earlier mark where it is.
void NotesList::addCards(const std::vector<JsonValue>& records) {
    if (records.empty()) return;
    // The end space belongs to the last row only.
    if (endMark_ && endMark_->parent()) endMark_->parent()->removeChild(*endMark_);
    ObjectsList::addCards(records);
    if (images.empty()) return;
    ListPoint& last = *images.back();
    const double top = last.over_mc ? last.over_mc->y() : 0;
    const double height = last.over_mc ? last.over_mc->height() : last.cardHeight();
    auto mark = std::make_shared<platform::Shape>();
    mark->beginFill(0xFFFFFF, 0);
    mark->drawRect(0, 0, 1, 1);
    mark->endFill();
    // Measured in the row's own coordinates: with top 0 and height 60 the mark sits at 90, half a
    // row below the row's bottom edge.
    mark->setY(top + END_SPACE * height);
    mark->setTouchable(false);
    last.addChild(mark);
    endMark_ = mark;
}

void NotesList::writeTexts(ListPoint& card, const JsonValue& record) {
    card.setTouchable(true);
    if (auto arrow = platform::findChild(card, "arrow_mc")) arrow->setVisible(true);
    card.data = record;
    if (card.title_txt) {
        card.title_txt->setHtmlText(BMUtils::cutSingleLine(
            *card.title_txt, record["html-title"].asString(), BMUtils::TextMarkup::Html));
    }
    checkFrame(card, 1);
}

void NotesList::mUp(platform::PointerEvent* event) {
    // Taken before the base call, which ends the press and may clear selected_mc.
    auto pressed = selected_mc;
    // The base ends the press; the rows are locked, so it reports nothing.
    ObjectsList::mUp(event);
    // A tap counts when the release finds the same row as the press and no drag came between.
    if (!pressed || findButton() != pressed || !tapAllowed() || !win_mc) return;
    const std::string note = pressed->data["notes"].asString();
    if (note.empty()) return;
    // The earlier row must be unmarked before pt_mc changes below, because openRow finds it
    // through pt_mc.
    if (auto open = openRow()) checkFrame(*open, 1);
    // Escaped so that a character such as < in the note is shown as text and not read as markup.
    win_mc->setInfo(platform::text::HtmlMarkup::escapeText(note));
    win_mc->pt_mc = pressed;
    checkFrame(*pressed, 2);
    win_mc->showMe();
}

std::shared_ptr<ListPoint> NotesList::openRow() const {
    return win_mc ? std::dynamic_pointer_cast<ListPoint>(win_mc->pt_mc) : nullptr;
}

void NotesList::popupClosed() {
    if (auto row = openRow()) checkFrame(*row, 1);
}

// The pop-up is hidden along with the list, but the returned time is the base's alone.
double NotesList::hideMe(double delay) {
    const double time = ObjectsList::hideMe(delay);
    if (win_mc && win_mc->visible()) win_mc->hideMe();
    return time;
}

void NotesList::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    double tabsBottom = TOP_Y * scale;
    if (tabs_mc) {
        tabs_mc->setScaleX(scale);
        tabs_mc->setScaleY(scale);
        tabs_mc->setX(tabs_mc->x() * scale);
        tabs_mc->setY(tabs_mc->y() * scale);
        tabsBottom = tabs_mc->y() + tabs_mc->height();
    }
    if (pointsMask_mc) {
        // The base init has just laid the mask over the full visible height from 0, so this must
        // follow it. With scale 2 and height 1000 the mask starts at 284 and is 716 high; a height
        // below the start gives 0 instead of a negative size.
        paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, std::max(0.0, height - TOP_Y * scale));
        pointsMask_mc->setY(TOP_Y * scale);
        pointsMask_mc->setTouchable(false);
    }
    if (empty_mc) {
        empty_mc->setScaleX(scale);
        empty_mc->setScaleY(scale);
        empty_mc->setX(width / 2);
        // Halfway between the tabs and the bottom: with tabsBottom 300 and height 1000 this is
        // 650.
        empty_mc->setY(tabsBottom + (height - tabsBottom) / 2);
        addChild(empty_mc);
    }
    if (win_mc) {
        win_mc->init(width, height, visibleHeight, scale);
        addChild(win_mc);
    }
}
