/*
 * Builds an embeddable list on the scrolling base: the constructor sets the base's two scrolling
 * flags, init lays out and scales the content, and the owner then adds or removes children in the
 * content layer and may mask it.
 */
#include "main/InnerScrollableMovie.h"

InnerScrollableMovie::InnerScrollableMovie(BlitMasking blitMasking, Scrolling scrolling) {
    _useBlitMask = blitMasking == BlitMasking::On;
    _scrollingAlways = scrolling == Scrolling::Always;
}

void InnerScrollableMovie::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    // Zero opacity, but still the full size of the list.
    if (backgroundShape()) paintRect(*backgroundShape(), 0xFFFFFF, 0, width, height);
}

void InnerScrollableMovie::addPointsMask(int x, int y, int w, int h) {
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        pointsMask_mc->setName("pointsMask_mc");
        pointsMask_mc->setTouchable(false);
        addChild(pointsMask_mc);
    }
    // The old rectangle has to go first, or the mask would show the union of both.
    pointsMask_mc->clear();
    pointsMask_mc->beginFill(0x000000, 1);
    pointsMask_mc->drawRect(x, y, w, h);
    pointsMask_mc->endFill();
    points_mc->setMask(pointsMask_mc);
}

void InnerScrollableMovie::addPointsChild(std::shared_ptr<platform::DisplayObject> child) {
    if (child) points_mc->addChild(std::move(child));
}

void InnerScrollableMovie::removePointsChild(const platform::DisplayObject& child) {
    if (child.parent() == points_mc.get()) points_mc->removeChild(child);
}
