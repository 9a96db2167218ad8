#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the home screen with its tabs of exhibits, galleries and artworks: builds once until
// reset from the home section and an optional position, keeps the flags the controller sets and
// reads, and records its calls.
class Home2 : public StandInPage {
public:
    Home2();

    // Once until reset; latitude and longitude -1 mean no position.
    void buildHome(const platform::XmlNode& configuration, double latitude = -1,
                   double longitude = -1);
    void reset();
    void enableGameButton(bool on);
    void hidePopup() { record("hidePopup"); }
    void showMap(double delay) { record("showMap", {describe(delay)}); }
    void moreReset() { record("moreReset"); }
    void enableGeoSensitive(bool on) { record("enableGeoSensitive", {describe(on)}); }
    void detectCity(const std::string& url) { record("detectCity", {url}); }

    bool wasLaunched() const { return wasLaunched_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }
    bool hasGPS() const { return hasGPS_; }
    void setHasGPS(bool on) { hasGPS_ = on; }
    bool gameButtonEnabled() const { return gameButton_; }
    bool isBuilt() const { return built_; }
    const platform::XmlNode& configuration() const { return configuration_; }
    // The page never reports extra information for the side panel.
    bool hasAdditionalInfo() const { return false; }

private:
    platform::XmlNode configuration_;
    bool built_ = false;
    bool wasLaunched_ = false;
    bool hasGPS_ = false;
    bool gameButton_ = false;
};
