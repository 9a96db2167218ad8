#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/time/Timer.h"

// A menu that drops down from the top bar: a masked list of entries made from the design symbol
// "topMenuPoint", revealed from the top, closed by a choice, by the menu button, by a press
// outside or by the auto-close check. It knows nothing of what an entry does: it reports
// "open-menu", "close-menu" and "point_selected" {id, code}.
class TopMenu : public platform::Container, public platform::DesignBound {
public:
    static constexpr const char* POINT_SELECTED = "point_selected";
    static constexpr const char* ENTRY_SYMBOL = "topMenuPoint";
    static constexpr double REVEAL_TIME = 1.0 / 5.0;

    struct Entry {
        std::string label;
        std::string code;
        std::optional<int> icon;
        bool androidOnly = false;
        bool keepY = false;
        std::optional<bool> loggedIn;
        std::optional<int> bottomID;
    };

    explicit TopMenu(int startX = 10, int startY = 10, int rowGap = 10, double closeDelay = 20,
                     std::optional<std::vector<Entry>> entries = std::nullopt);
    ~TopMenu() override;
    void onDesignBuilt() override;

    // The bar's plain menu button: presses on it are left to the button.
    void initButton(std::shared_ptr<platform::DisplayObject> button) {
        list_btn = std::move(button);
    }
    // Creates the entries; heightUnits is the screen height in design units.
    virtual void build(double heightUnits);
    bool opened() const { return _opened; }
    void showMe(double delay = 0, bool noList = false);
    void hideMe(double delay = 0);

    // Built entries in build order, and their records.
    const std::vector<std::shared_ptr<platform::Clip>>& points() const { return points_; }
    const std::vector<Entry>& entries() const { return LIST_POINTS; }
    // The record index of a built entry.
    int entryId(const platform::Clip& point) const;
    double maskHeight() const;
    double backgroundHeight() const;
    // The auto-close check (run by the timer).
    void checkClose();
    void setNoTimer(bool on) { _noTimer = on; }

    // The base's own entries, for the older screens.
    static std::vector<Entry> defaultEntries();

protected:
    void pressEntry(const std::shared_ptr<platform::Clip>& point);
    void releaseAnywhere();
    void chooseEntry(const std::shared_ptr<platform::Clip>& point);
    void stagePress(double stageX, double stageY);
    void setEntriesTouchable(bool on);
    static void setLabel(platform::Clip& point, const std::string& label);
    void setBackgroundHeight(double height);
    // Entries with a bottomID: row b sits at background height - bottomStartY - (b rows + b-1
    // gaps).
    void moveBottomEntries(int bottomStartY);
    std::shared_ptr<platform::Clip> makePoint() const;

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> mask_mc;
    std::shared_ptr<platform::DisplayObject> list_btn;
    std::shared_ptr<platform::Clip> sel_mc;
    std::vector<std::shared_ptr<platform::Clip>> points_;
    std::vector<int> pointIds_;
    bool _opened = false;
    std::shared_ptr<platform::Timer> closeTimer;
    bool _noTimer = false;
    double CLOSE_DELAY;
    int LIST_START_X;
    int LIST_START_Y;
    int LIST_DY;
    std::vector<Entry> LIST_POINTS;
    double maskFullWidth_ = 0;
    double maskFullHeight_ = 0;

private:
    void listenToStage(bool on);
    platform::Stage* listenedStage_ = nullptr;
    std::uint64_t pressListener_ = 0;
    std::uint64_t releaseListener_ = 0;
};
