#pragma once

#include <memory>

#include "main/ScrollableMovie.h"

// A scrolling list that lives inside another component rather than being a page: vertical, with
// an optional mask over its content and public forms of the base's scroll operations, so that
// its owner can fill, empty, reset and stop it from outside. Its background is transparent.
class InnerScrollableMovie : public ScrollableMovie {
public:
    enum class BlitMasking { Off, On };
    enum class Scrolling { WhenTaller, Always };

    explicit InnerScrollableMovie(BlitMasking blitMasking = BlitMasking::Off,
                                  Scrolling scrolling = Scrolling::Always);

    // Lays the list out, then scales its content by scale and clears its background.
    void init(double width, double height, double visibleHeight, double scale) override;

    // Masks the content with one rectangle of the list's space; later calls redraw the same mask.
    void addPointsMask(int x, int y, int w, int h);
    // Ends a drag and snaps the content inside its bounds.
    void stopScrolling() { stopScroll(); }
    void removeBlitMasking() { removeBlitMask(); }
    void resetScrolling(ScrollReset reset = ScrollReset::Instant) { resetScroll(reset); }
    void addPointsChild(std::shared_ptr<platform::DisplayObject> child);
    // Does nothing for an object that is not in the content layer.
    void removePointsChild(const platform::DisplayObject& child);
};
