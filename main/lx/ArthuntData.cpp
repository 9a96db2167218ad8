#include "main/lx/ArthuntData.h"

#include "main/BMEvent.h"

ArthuntData::ArthuntData() : StandInPage("Art hunt") {}

void ArthuntData::build(const platform::XmlNode& section, const std::string& type,
                        const std::string& alignment) {
    record("build", {describe(section), type, alignment});
    built_ = true;
}

void ArthuntData::setWindows(const std::shared_ptr<ArthuntMultiwindows>& windows) {
    record("setWindows");
    if (!windows || !windows_.expired()) return;
    windows_ = windows;
    windows->addEventListener(BMEvent::MISC, [this](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        if (!report) return;
        const auto code = report->params.string("code");
        if (code == "intro" || code == "need-to-login") dispatchEvent(*report->clone());
    });
}

void ArthuntData::loadGameInfo() {
    record("loadGameInfo");
    dataLoaded_ = false;
    hasGame_ = false;
    loading_ = true;
}

void ArthuntData::resetLoadGameInfo() {
    record("resetLoadGameInfo");
    loading_ = false;
    dataLoaded_ = false;
    hasGame_ = false;
}

void ArthuntData::setWasLaunched(bool launched) {
    wasLaunched_ = launched;
    if (!launched) {
        loading_ = false;
        dataLoaded_ = false;
        hasGame_ = false;
    }
}

void ArthuntData::showWindow(int index, bool ignored, double delay) {
    record("showWindow", {describe(index), describe(delay)});
    if (auto windows = windows_.lock()) windows->showWindow(index, delay);
}

void ArthuntData::closeWindows() {
    record("closeWindows");
    if (auto windows = windows_.lock()) windows->closeWindows();
}

void ArthuntData::gameInfoArrived(bool hasGame) {
    loading_ = false;
    dataLoaded_ = true;
    hasGame_ = hasGame;
    BMEvent loaded(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(loaded);
}
