#pragma once

#include <memory>
#include <string>

#include "main/lx/WorkInfoWin.h"
#include "platform/display/Button.h"
#include "ui/TapHandler.h"

// A tall pop-up with a sub-text block above the information text and one action button near the
// bottom of the screen. The action button closes the pop-up ("win-close") and then reports
// "misc" {code}. A tap on the dim layer does not close it. The design's optional art (`art_mc`)
// fills the room between the body text and the button: centred in it, and made smaller when the
// texts leave less room than the art's own height.
class WorkInfoWin2 : public WorkInfoWin {
public:
    WorkInfoWin2();
    void onDesignBuilt() override;

    double showMe(double delay = 0) override;
    // Sets and cuts the text; the window keeps its height.
    void setInfo(const std::string& text) override;
    void setInfo2(const std::string& text);
    void init(double width, double realHeight, double height, double scale) override;

    const std::string& code() const { return code_; }
    void setCode(std::string code) { code_ = std::move(code); }
    // The action button takes taps or not; the close button is not affected.
    void enableWindowButton(bool enabled);

protected:
    bool liveAfterEntrance() const override { return true; }
    void buttonHandler();
    void placeArt();

    std::shared_ptr<platform::DisplayObject> info2_mc;
    std::shared_ptr<platform::Button> btn_btn;
    std::shared_ptr<platform::DisplayObject> art_mc;
    int MAX_NUM_LINES2 = 20;
    int HLINE_DY = 20;

private:
    std::string code_;
    TapHandler buttonTap_;
    // The art's designed size and horizontal centre, at scale 1.
    double artWidth_ = 0, artHeight_ = 0, artCentreX_ = 0;
};
