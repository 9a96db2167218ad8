// The slider's title and its two badges, for the current slide.
#include <charconv>
#include <cmath>

#include "main/lx/ImageTitleMulti.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::text::TextCase;

namespace {

// Room between the closing badge's text and its background's right end.
constexpr double BADGE_PADDING = 10;

// Only the first occurrence is replaced; a text without it comes back unchanged.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The attribute as a number; 0 when it is absent or not wholly a number.
double numberOf(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be used up: "2.5" gives 2.5, while "2.5 km" stops early and gives 0.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace

// A given text wins over the slide's title and is shown in its own case; the slide's title is put
// in capitals. Both badges are refreshed too, so one call brings everything in line with the
// current slide.
void ImageTitleMulti::updateTitle(const std::optional<std::string>& text) {
    auto slide = current();
    if (title_txt) {
        std::string title = text    ? *text
                            : slide ? TextCase::upper(slide->conf.attribute("title"))
                                    : std::string();
        title_txt->setText(BMUtils::cutSingleLine(*title_txt, title));
        // A title of several lines is centred on its designed place: with a design height of 20
        // and a text 40 high it moves up by 10. Counting from titleDesignY_ each time keeps the
        // shifts from adding up.
        if (title_txt->multiline()) {
            title_txt->setAutoSize(platform::AutoSize::Center);
            if (title_txt->numLines() > 1)
                title_txt->setY(titleDesignY_ - (title_txt->height() - titleDesignHeight_) / 2);
            else
                title_txt->setY(titleDesignY_);
        }
    }
    updateDistance();
    updateClosing();
}

void ImageTitleMulti::updateDistance() {
    if (!distance_mc) return;
    auto slide = current();
    double distance = slide ? numberOf(slide->conf.attribute("distance")) : 0;
    // This hides the badge for a missing or unreadable distance, which numberOf turns into 0, as
    // well as for zero and negative ones.
    if (!(distance > 0)) {
        distance_mc->setVisible(false);
        return;
    }
    if (auto field = platform::child<platform::TextField>(*distance_mc, "txt")) {
        // A distance of 3 with the default unit reads "3.0 MILES AWAY".
        std::string label = replaced(DISTANCE_LABEL, "[distance]", BMUtils::toFixed(distance, 1));
        field->setText(TextCase::upper(replaced(label, "[unit]", _distanceUnit)));
        field->setAutoSize(platform::AutoSize::Left);
    }
    distance_mc->setVisible(true);
}

void ImageTitleMulti::updateClosing() {
    if (!closing_mc) return;
    auto slide = current();
    std::string closing = slide ? slide->conf.attribute("closing_date") : std::string();
    if (closing.empty()) {
        closing_mc->setVisible(false);
        return;
    }
    auto field = platform::child<platform::TextField>(*closing_mc, "txt");
    if (field) {
        std::string date = DateInfo::formatDate(closing).shortString;
        field->setText(TextCase::upper(replaced(CLOSING_LABEL, "[date]", date)));
        field->setAutoSize(platform::AutoSize::Left);
        // The background is fitted to the text before the badge's own width is read below, because
        // that width depends on it.
        if (auto background = platform::findChild(*closing_mc, "bg_mc"))
            background->setWidth(std::trunc(field->x() + field->width() + BADGE_PADDING));
    }
    // The badge is aligned to the window's right edge: with the edge at 300 and a badge 90 wide, x
    // is 210.
    double right = bg_mc ? bg_mc->x() + bg_mc->width() : 0;
    closing_mc->setX(std::trunc(right - closing_mc->width()));
    closing_mc->setVisible(true);
}
