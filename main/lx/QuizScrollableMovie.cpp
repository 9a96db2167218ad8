/*
 * Adds picking to a scrolling list of picture tiles. A press remembers the tile under the pointer
 * and shades it; the release removes the shade and toggles the tick if it ends on the same tile
 * without a scroll. ticked_ holds the picked tiles in tick order, which both the limit and the
 * joined answers rely on, and each tile's icon has to be kept in step with it.
 */
#include "main/lx/QuizScrollableMovie.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "main/lx/QuizQuestion.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double FADE_SECONDS = 1.0 / 12;

void fadeOver(Image& tile, double alpha) {
    if (!tile.over_mc) return;
    Tween::to(*tile.over_mc, FADE_SECONDS, {{TweenProperty::Alpha, alpha}},
              {.ease = platform::Easing::linear});
}

}  // namespace

QuizScrollableMovie::QuizScrollableMovie() {
    _useBlitMask = false;
}

void QuizScrollableMovie::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, height, scale);
    // The mask is made once, on the first init; later calls only redraw it at the new size.
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        addChild(pointsMask_mc);
        points_mc->setMask(pointsMask_mc);
    }
    pointsMask_mc->clear();
    pointsMask_mc->beginFill(0xFFFFFF, 1);
    pointsMask_mc->drawRect(0, 0, width, height);
    pointsMask_mc->endFill();
}

void QuizScrollableMovie::addItem(const std::shared_ptr<Image>& tile) {
    if (!tile || std::find(tiles_.begin(), tiles_.end(), tile) != tiles_.end()) return;
    // Tiles take no touches themselves; tileAt finds the one under the pointer from the stage
    // position.
    tile->setTouchable(false);
    points_mc->addChild(tile);
    if (auto icon = platform::findChild(*tile, "icon_mc")) icon->setVisible(false);
    tiles_.push_back(tile);
}

std::shared_ptr<Image> QuizScrollableMovie::tileAt(double stageX, double stageY) const {
    for (const auto& tile : tiles_)
        if (tile->hitTestPoint(stageX, stageY, platform::HitTest::Shape)) return tile;
    return nullptr;
}

void QuizScrollableMovie::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    pressed_ = tileAt(event.stageX(), event.stageY());
    if (pressed_) fadeOver(*pressed_, OVER_ALPHA);
}

void QuizScrollableMovie::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    // Emptying pressed_ first means that a release without a press, or a second release, ends
    // here.
    std::shared_ptr<Image> pressed = std::move(pressed_);
    pressed_.reset();
    if (!pressed) return;
    fadeOver(*pressed, 0);
    platform::Stage* current = stage();
    // A release may come without an event; the stage's pointer position stands in for it, or 0
    // when there is no stage.
    const double x = event ? event->stageX() : current ? current->pointerX() : 0;
    const double y = event ? event->stageY() : current ? current->pointerY() : 0;
    if (tileAt(x, y) != pressed || wasScrolled) return;
    // The pointer form of any_cast gives null instead of throwing, so a tile without an answer is
    // never ticked.
    const auto* record = std::any_cast<QuizQuestion::Answer>(&pressed->data());
    if (!record) return;
    if (isTicked(*pressed)) {
        setTick(*pressed, false);
        ticked_.erase(std::find(ticked_.begin(), ticked_.end(), pressed));
    } else {
        setTick(*pressed, true);
        ticked_.push_back(pressed);
        // With A, B and C ticked, ticking D makes four, so A loses its tick and B, C, D stay. Only
        // D is reported.
        while (static_cast<int>(ticked_.size()) > SELECTIONS_LIMIT) {
            setTick(*ticked_.front(), false);
            ticked_.erase(ticked_.begin());
        }
    }
    // The report goes out after ticked_ is up to date, so a listener can ask the list for its
    // state. The id is the same for ticking and unticking.
    BMParams params;
    params.set("id", platform::JsonValue(record->id));
    params.setFrom(this);
    BMEvent report(BMEvent::POINTS_SELECT, params);
    dispatchEvent(report);
}

bool QuizScrollableMovie::isTicked(const Image& tile) const {
    return std::any_of(ticked_.begin(), ticked_.end(),
                       [&](const auto& ticked) { return ticked.get() == &tile; });
}

void QuizScrollableMovie::setTick(Image& tile, bool on) {
    if (auto icon = platform::findChild(tile, "icon_mc")) icon->setVisible(on);
}

std::string QuizScrollableMovie::answers() const {
    std::string joined;
    for (const auto& tile : ticked_) {
        const auto* record = std::any_cast<QuizQuestion::Answer>(&tile->data());
        if (!record) continue;
        if (!joined.empty()) joined += ",";
        joined += std::to_string(record->id);
    }
    return joined;
}

void QuizScrollableMovie::reset() {
    resetScroll();
    // The icons are hidden before the clear, since ticked_ is the record of which ones are on.
    for (const auto& tile : ticked_)
        setTick(*tile, false);
    ticked_.clear();
}
