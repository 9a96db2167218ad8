#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/time/FrameLoop.h"

// What the controller needs of every full-screen page it numbers, lays out and slides: the
// navigator, the openers, the back table and the layout use only these members, never a page's
// own class.
//
// A page is a display object (pageView()) that also implements this interface; the registry keeps
// its number, its slide width and where it was opened from here, so every implementation gets the
// same defaults. Horizontal position and visibility are the display object's own x and visible.
//
// showMe and hideMe run their delayed part through DelayedCall keyed on &pageView(), so that
// Tween::killTweensOf(&pageView()), which the navigator calls before every slide, also cancels a
// pending show or hide of an earlier slide.
class IHScrollPage {
public:
    // The number of a page the registry has not numbered yet: neither a page number (0 and up)
    // nor the navigator's "no page on screen" (-1).
    static constexpr int UNNUMBERED = -2;
    // fromPage when the page was not opened by an opener.
    static constexpr int NO_PAGE = -1;

    IHScrollPage() = default;
    IHScrollPage(const IHScrollPage&) = delete;
    IHScrollPage& operator=(const IHScrollPage&) = delete;
    virtual ~IHScrollPage();

    // The display object that is this page (usually the object itself).
    virtual platform::DisplayObject& pageView() = 0;
    const platform::DisplayObject& pageView() const {
        return const_cast<IHScrollPage*>(this)->pageView();
    }

    // Given once by the registry at start; never changes afterwards.
    int hscrollID() const { return hscrollID_; }
    void setHscrollID(int id) { hscrollID_ = id; }

    // The length of a slide in pixels: the stage width, set by each layout pass.
    double scrollW() const { return scrollW_; }
    void setScrollW(double width) { scrollW_ = width; }

    // The page (or controller code above the page numbers) this page was opened from; NO_PAGE
    // for none. Written by openers and routers, read and cleared by back navigation; the page
    // itself never uses it.
    int fromPage() const { return fromPage_; }
    void setFromPage(int page) { fromPage_ = page; }

    // A hidden page is passed over by an ordinary slide and is the only kind a slide asking for
    // hidden pages takes.
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // A page with nothing to show; the navigator passes over it.
    virtual bool isEmpty() const { return false; }
    // True while the user drags the page's content.
    virtual bool scrolling() const { return false; }

    // Lays the page out for a screen of width x height pixels whose top visibleHeight band is the
    // touch area; scale = width / 640 turns design units into pixels.
    virtual void init(double width, double height, double visibleHeight, double scale) = 0;
    // The page becomes visible after delay seconds (at once for 0) and starts its entrance. Answers
    // the time in seconds from the call at which its appearance is complete, never less than
    // delay.
    virtual double showMe(double delay = 0) = 0;
    // The page becomes invisible after delay seconds. Answers the time at which it is gone, never
    // less than delay.
    virtual double hideMe(double delay = 0) = 0;

    // The display object's own position and visibility, for callers holding only the contract.
    double pageX() const { return pageView().x(); }
    void setPageX(double x) { pageView().setX(x); }
    bool pageVisible() const { return pageView().visible(); }
    void setPageVisible(bool visible) { pageView().setVisible(visible); }

protected:
    // The plain delayed part of showMe and hideMe: the page's visibility after delay seconds (at
    // once for 0), replacing any change still pending.
    void setPageVisibleAfter(bool visible, double delay);

private:
    platform::TaskId visibilityTask_ = 0;
    int hscrollID_ = UNNUMBERED;
    double scrollW_ = 0;
    int fromPage_ = NO_PAGE;
    bool hidden_ = false;
};
