#include "main/lx/Home2.h"

Home2::Home2() : StandInPage("Home") {}

void Home2::buildHome(const platform::XmlNode& configuration, double latitude, double longitude) {
    record("buildHome", {describe(configuration), describe(latitude), describe(longitude)});
    if (built_) return;
    built_ = true;
    configuration_ = configuration;
}

void Home2::reset() {
    record("reset");
    built_ = false;
    wasLaunched_ = false;
}

void Home2::enableGameButton(bool on) {
    record("enableGameButton", {describe(on)});
    gameButton_ = on;
}
