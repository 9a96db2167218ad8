/*
 * Fills an artist page from a server answer whose record comes in one of two shapes, told apart by
 * their keys. The base class takes the answer first, then the title is set, and the matching fill
 * method writes biography and dates and shows the panel button. A record of neither shape gets
 * only its title here. A tap on that button reports the artist's id.
 */
#include "main/lx/ArtistInfo.h"

#include "main/lx/ImageTitleMulti.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::JsonValue;

namespace {

const std::vector<std::string> OLDER_SHAPE = {"id",     "slider", "name", "b-date",
                                              "d-date", "video",  "info"};
const std::vector<std::string> CURRENT_SHAPE = {"id",       "image",    "name",
                                                "birthday", "deathday", "bio"};

}  // namespace

ArtistInfo::ArtistInfo() = default;

void ArtistInfo::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    // Adding order is stacking order: the background goes lowest, then the slider, the panel and
    // on top the preloader.
    points_mc->addChild(back_mc);
    if (slider_mc) points_mc->addChild(slider_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
}

void ArtistInfo::build(const std::string& url) {
    ExhibitInfo::build(url);
}

void ArtistInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    // A failed answer or one without data ends here, before any field is filled from the record.
    if (!answerSucceeded(_data, _listStatus) || !_data.has("data")) return;
    const JsonValue item = record();
    title_txt->setText(BMUtils::cutSingleLine(
        *title_txt, platform::text::TextCase::upper(item["name"].asString())));
    // The older shape is tested first, so a record that passes both tests is shown by its older
    // keys.
    if (BMUtils::validateObject(item, OLDER_SHAPE)) {
        fillOlderShape(item);
    } else if (BMUtils::validateObject(item, CURRENT_SHAPE)) {
        fillCurrentShape(item);
    }
}

void ArtistInfo::growBiography(const std::string& html) {
    if (!info_txt) return;
    info_txt->setHtmlText(html);
    info_txt->setAutoSize(platform::AutoSize::Left);
    // The title's y serves again as the margin below the text: text at 120 that is 300 high with
    // the title at 20 gives a panel of 440.
    if (panelBg_mc) panelBg_mc->setHeight(info_txt->y() + info_txt->height() + title_txt->y());
}

void ArtistInfo::fillOlderShape(const JsonValue& item) {
    growBiography(item["info"].asString());
    std::string line;
    // A number is read as Unix time in local time, and the death date is then formatted the same
    // way. Anything else is shown as the text it holds, without looking at "d-date".
    if (item["b-date"].isNumber()) {
        line = DateInfo::formatDateFromUnixString(item["b-date"].asNumber(),
                                                  DateInfo::UnixReading::Local)
                   .shortString +
               " - " +
               DateInfo::formatDateFromUnixString(item["d-date"].asNumber(),
                                                  DateInfo::UnixReading::Local)
                   .shortString;
    } else {
        line = item["b-date"].asString();
    }
    if (date_txt) date_txt->setText(line);
    if (panelBtn0) panelBtn0->setVisible(true);
}

void ArtistInfo::fillCurrentShape(const JsonValue& item) {
    growBiography(item["bio"].asString());
    const std::string birthday = item["birthday"].asString();
    // Without a birthday the date field keeps its text, even if there is a death date. With a
    // birthday alone, the line has no dash.
    if (!birthday.empty() && date_txt) {
        std::string line = DateInfo::formatDate(birthday).shortString;
        const std::string deathday = item["deathday"].asString();
        if (!deathday.empty()) line += " - " + DateInfo::formatDate(deathday).shortString;
        date_txt->setText(line);
    }
    if (panelBtn0) panelBtn0->setVisible(true);
}

void ArtistInfo::mUp(platform::PointerEvent* event) {
    const auto pressed = selected_mc;
    // The release must hit the same button as the press with no scrolling between them; a null
    // event reports nothing. The report goes out before the base class handles the release.
    if (event && pressed && !wasScrolled && findButton() == pressed && pressed == panelBtn0) {
        BMParams params;
        params.setFrom(this);
        params.set("artist_id", record()["id"]);
        report(params);
    }
    ExhibitInfo::mUp(event);
}
