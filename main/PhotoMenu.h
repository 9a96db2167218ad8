#pragma once

#include <array>
#include <memory>

#include "main/StagePresses.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

// The older guide's photo menu over a dimmed screen: take a photo, choose one, cancel. The
// buttons fade in from the bottom one up and out from the top one down; any press that misses
// them puts the menu away without a report.
class PhotoMenu : public platform::Container, public platform::DesignBound {
public:
    static constexpr double FADE_IN_TIME = 1.0 / 8.0;
    static constexpr double FADE_IN_STEP = 1.0 / 14.0;
    static constexpr double FADE_OUT_TIME = 1.0 / 12.0;
    static constexpr double FADE_OUT_STEP = 1.0 / 16.0;
    // Gap in pixels between the button group and the screen's bottom.
    static constexpr double BOTTOM_GAP = 10;

    PhotoMenu();
    void onDesignBuilt() override;

    void showMe(double delay = 0);
    void hideMe(double delay = 0);
    // The back covers width x height; the buttons are scaled by scale and stand at the bottom.
    void resizeMe(double width, double height, double scale);

    bool reacting() const { return reacting_; }
    bool watchingPresses() const { return presses_.watching(); }

private:
    const platform::DisplayObject* self() const { return this; }
    void setReacting(bool on);
    bool onAButton(double stageX, double stageY) const;
    void listenTo(const std::shared_ptr<platform::DisplayObject>& button, const char* type);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> buttons_mc;
    std::shared_ptr<platform::DisplayObject> take_btn;
    std::shared_ptr<platform::DisplayObject> choose_btn;
    std::shared_ptr<platform::DisplayObject> cancel_btn;
    // Bottom up, the order they fade in.
    std::array<std::shared_ptr<platform::DisplayObject>, 3> buttons_;
    StagePresses presses_;
    bool reacting_ = false;
    bool shown_ = false;
};
