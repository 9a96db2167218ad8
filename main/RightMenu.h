#pragma once

#include <memory>

#include "main/StagePresses.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/time/Timer.h"

// The older guide's side panel: a tab at the right edge that slides out a panel with "map" and
// "visit". The panel closes itself on a press outside it and on a 20 s check while the pointer
// is elsewhere; its buttons report BMEvent::POINTS_SELECT {code}.
class RightMenu : public platform::Container, public platform::DesignBound {
public:
    static constexpr double CLOSE_DELAY = 20;
    // Vertical position as a share of the screen height.
    static constexpr double KY = 420.0 / 1136.0;
    static constexpr double TAB_ALPHA = 0.85;
    static constexpr double TAB_FADE_TIME = 1.0 / 12.0;
    static constexpr double SLIDE_TIME = 1.0 / 8.0;
    static constexpr double HIDE_TIME = 1.0 / 10.0;

    RightMenu();
    ~RightMenu() override;
    void onDesignBuilt() override;

    void showMe(double delay = 0);
    // The delay has no effect: the panel closes at once and the whole goes 1/10 s later.
    void hideMe(double delay = 0);
    // Scaled by scale, at the right edge (x = width) and y = height * KY, and visible; the
    // panel stays closed and the tab hidden until showMe.
    void resizeMe(double width, double height, double scale);

    bool showed() const { return showed_; }
    bool opened() const { return opened_; }
    bool reacting() const { return reacting_; }
    double openX() const { return openX_; }
    double closedX() const;

private:
    const platform::DisplayObject* self() const { return this; }
    void setReacting(bool on);
    void openPanel();
    void closePanel();
    void checkClose();
    void select(const char* code);
    bool pointerOver(double stageX, double stageY) const;

    std::shared_ptr<platform::DisplayObject> icon_btn;
    std::shared_ptr<platform::DisplayObject> mc_mc;
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Timer> closeTimer_;
    StagePresses presses_;
    double openX_ = 0;
    bool showed_ = false;
    bool opened_ = false;
    bool reacting_ = false;
};
