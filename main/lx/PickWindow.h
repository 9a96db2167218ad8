#pragma once

#include <memory>
#include <string>

#include "main/lx/ArrivalWindow.h"

// The arrival windows that offer picks: today's date (`info1_mc`) and a block (`info2_mc`) with
// a home button that closes the window and a more button for another pick. The block appears
// with the answer and takes taps only then.
class PickWindow : public ArrivalWindow {
public:
    void onDesignBuilt() override;
    // Another pick (the more button).
    virtual void moreClick() = 0;

    std::shared_ptr<platform::DisplayObject> info1_mc;
    std::shared_ptr<platform::DisplayObject> info2_mc;
    std::shared_ptr<platform::DisplayObject> home_btn;
    std::shared_ptr<platform::DisplayObject> more_btn;

protected:
    // The request for a new set of picks, the info parts hidden until it answers.
    void startPicks(const std::string& url);
    void requestFailed() override;
    void resetContent() override;
    void showInfoParts();

private:
    TapHandler homeTap_;
    TapHandler moreTap_;
};
