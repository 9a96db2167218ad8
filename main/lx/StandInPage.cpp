/*
 * Plays the part of an unbuilt page: it logs show, hide and init calls, switches visibility
 * through Later and keeps named values for its users. Unlike StandInOverlay, its constructor does
 * not hide it.
 */
#include "main/lx/StandInPage.h"

#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"

StandInPage::StandInPage(std::string title) : title_(std::move(title)) {}

void StandInPage::onDesignBuilt() {
    if (auto label = platform::child<platform::TextField>(*this, "look_mc/title_txt")) {
        label->setText(title_);
    }
}

void StandInPage::init(double width, double height, double visibleHeight, double scale) {
    record("init", {describe(width), describe(height), describe(visibleHeight), describe(scale)});
    if (auto look = platform::findChild(*this, "look_mc")) {
        look->setScaleX(scale);
        look->setScaleY(scale);
    }
}

double StandInPage::showMe(double delay) {
    record("showMe", {describe(delay)});
    Later::run(static_cast<const platform::DisplayObject*>(this), delay,
               [this] { setVisible(true); });
    return delay;
}

double StandInPage::hideMe(double delay) {
    record("hideMe", {describe(delay)});
    Later::run(static_cast<const platform::DisplayObject*>(this), delay,
               [this] { setVisible(false); });
    return delay;
}

// A second value under the same name replaces the first, and the call is not logged.
void StandInPage::setParam(const std::string& name, platform::JsonValue value) {
    params_[name] = std::move(value);
}

platform::JsonValue StandInPage::getParam(const std::string& name) const {
    auto found = params_.find(name);
    // An unknown name gives a default JsonValue and, because find is used, adds no entry to the
    // map.
    return found == params_.end() ? platform::JsonValue() : found->second;
}
