#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

// A modal information pop-up: a dim layer over the whole screen and, above it, a window of three
// pieces (top, stretchable middle, bottom) with a one-line header, an HTML information text and
// an optional close button. It fades in while the window slides down into place, and reports its
// closing by a BMEvent "win-close" {target}. A design's own shade (`dim_mc`) joins the dim layer,
// stretched over the whole screen, for a window that wants the screen behind it darker. A tap on
// the dim layer closes it; the window's own pieces never do.
//
// Hosts call, in order: init (again on every resize), header, info, showMe; then hideMe or a tap
// closes it.
class WorkInfoWin : public platform::Container, public platform::DesignBound {
public:
    // Whether a tap on the dim layer closes the pop-up (it blocks the screen beneath either way).
    enum class DimTap { Closes, Ignored };

    WorkInfoWin();
    ~WorkInfoWin() override;
    void onDesignBuilt() override;

    // Answers the time from the call at which the window is in place and live.
    virtual double showMe(double delay = 0);
    virtual void hideMe();
    // The window and its children take taps, and a tapped link of the text closes the pop-up
    // and is passed on.
    void setTextEnabled();
    virtual void setHeader(const std::string& text);
    virtual void setInfo(const std::string& text);
    // width and realHeight: the screen; height: what is left to pages; scale: width / 640.
    virtual void init(double width, double realHeight, double height, double scale);

    int winStartY() const { return winStartY_; }
    const std::shared_ptr<platform::Container>& windowLayer() const { return winHolder; }
    const std::shared_ptr<platform::Container>& dimLayer() const { return bgHolder; }

    // A host may keep here the row that opened the pop-up; the pop-up never reads it.
    std::shared_ptr<platform::DisplayObject> pt_mc;

protected:
    // The info text cut to maxLines lines: the plain text of those lines and "...".
    static void cutToLines(platform::TextField& field, int maxLines);
    // Bottom piece under the end mark, middle stretched to it, the window centred.
    void closeWindow(double bottomY);
    void centreWindow();
    void dispatchClose();
    virtual void textLinkHandler(const platform::LinkEvent& event);
    // Moves a part of the design into the window layer, on top.
    void raise(const std::shared_ptr<platform::DisplayObject>& part);

    std::shared_ptr<platform::Container> bgHolder;
    std::shared_ptr<platform::Container> winHolder;
    std::shared_ptr<platform::Shape> dim_;
    std::shared_ptr<platform::DisplayObject> dim_mc;
    int winStartY_ = 0;
    std::shared_ptr<platform::DisplayObject> info_mc;
    std::shared_ptr<platform::DisplayObject> close_btn;
    std::shared_ptr<platform::DisplayObject> top;
    std::shared_ptr<platform::DisplayObject> middle;
    std::shared_ptr<platform::DisplayObject> bottom;
    std::shared_ptr<platform::TextField> info_txt;
    double SHOW_TIME1 = 0.1;
    double SHOW_TIME2 = 1.0 / 12;
    int MAX_NUM_LINES = 20;
    DimTap dimTap_ = DimTap::Closes;
    // Whether the window's children start taking taps when the entrance ends.
    virtual bool liveAfterEntrance() const { return close_btn != nullptr; }

private:
    TapHandler dimTapHandler_;
    TapHandler closeTap_;
    platform::ListenerId linkListener_ = 0;
};
