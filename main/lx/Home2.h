#pragma once

#include <memory>
#include <string>

#include "main/lx/BMDynamicTabs.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/intro/Step2.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Clip.h"

// The home screen: a server list with three tabs from the `home` section (exhibits, galleries,
// artworks), a view-all button under the first two, a bottom panel of up to eight buttons, two
// one-time help pop-ups per e-mail and installed version, and a "version-control" report of the
// application version every list answer announces. It reports every tap to the controller and
// opens nothing itself.
class Home2 : public ObjectsList {
public:
    static constexpr double TABS_GAP = 65;
    static constexpr double TABS_GAP_NO_VIEW = 5;
    static constexpr std::uint32_t SELECTED_LABEL = 0xFFFFFF;
    static constexpr std::uint32_t LABEL = 0x5A5A5A;
    static constexpr int PANEL_BUTTONS = 8;
    static constexpr int GAME_BUTTON = 7;
    static constexpr double GAME_OFF_ALPHA = 0.8;
    // The help pop-ups' data: the Artwork-tab help and the map-button help.
    static constexpr int ARTWORK_HELP = 1;
    static constexpr int MAP_HELP = 2;

    Home2();
    ~Home2() override;
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    // Once until reset; latitude and longitude -1 mean no position.
    virtual void buildHome(const platform::XmlNode& section, double latitude = -1,
                           double longitude = -1);
    void reset() override;
    virtual void enableGameButton(bool on);
    // Closes the help pop-up (the controller's close-all step): reports nothing.
    virtual void hidePopup();
    // Kept for the controller; they have nothing to do on this screen.
    void showMap(double) {}
    void moreReset() {}
    void enableGeoSensitive(bool) {}
    void detectCity(const std::string&) {}

    bool built() const { return _built; }
    bool wasLaunched() const { return wasLaunched_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }
    bool hasGPS() const { return hasGPS_; }
    void setHasGPS(bool on) { hasGPS_ = on; }
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool gameButtonEnabled() const { return gameButton_; }
    bool hasAdditionalInfo() const { return false; }
    int currentTab() const { return tabs_mc ? tabs_mc->id() : 0; }
    const std::shared_ptr<Step2>& helpPopup() const { return popup_; }

    std::shared_ptr<BMDynamicTabs> tabs_mc;
    std::shared_ptr<platform::Container> panel_mc;
    std::shared_ptr<platform::DisplayObject> viewAll0;
    std::shared_ptr<platform::DisplayObject> viewAll1;

protected:
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    void listStatusHandler(const platform::HttpStatusEvent& event) override;
    void listLoadError() override;
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    // The panel button, view-all button or card under the finger, in that order.
    virtual std::shared_ptr<platform::DisplayObject> findControl();
    virtual void tabSelected(int tab);
    virtual void loadTab(int tab);
    // The list top of a tab, its refresh indicator, mask and view-all button.
    void applyTabLayout(int tab);
    virtual void reportCard(ListPoint& card);
    void report(const std::string& id, bool withFrom = true);
    void showHelp(int which);
    bool helpShown(int digit) const;
    void storeHelpShown(int digit);
    std::string helpKey(int digit) const;
    void helpClosed(const BMParams& params);
    int panelDigit(const platform::DisplayObject& control) const;
    bool takesTaps(const platform::DisplayObject& button) const;
    void setState(const std::shared_ptr<platform::DisplayObject>& button, int frame);
    double listTop(int tab) const;

    double _lat = -1;
    double _lng = -1;
    bool wasLaunched_ = false;
    bool hasGPS_ = false;
    bool paused_ = false;
    bool gameButton_ = false;
    double _fullHeight = 0;
    double panelHeight_ = 0;
    std::shared_ptr<platform::DisplayObject> pressed_;
    std::shared_ptr<platform::DisplayObject> panelButtons_[PANEL_BUTTONS];
    std::shared_ptr<Step2> popup_;
    // The help pop-up is up on screen, and the data it was shown with.
    bool helpOnScreen_ = false;
    bool closingAll_ = false;

private:
    void listenForRelease();
    void stopListeningForRelease();
    platform::ListenerId releaseListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> releaseStage_;
};
