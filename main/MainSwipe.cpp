/*
 * Turns horizontal drags on the stage into page changes, and holds the jumps to fixed pages. A
 * press that swipeAllowed accepts leaves its x in stageStartX_; the release uses it up and
 * measures the drag as a share of the width, then goes back, on or to the info page. The jumps do
 * nothing when hscroll_ already names their target.
 */
#include <cmath>

#include "main/Index.h"
#include "main/Main.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"

void Main::turnOnHorScroll() {
    // A set stageDownListener_ stands for both listeners, so repeated calls add no second pair.
    if (!Index::HORIZONTAL_SCROLL || stageDownListener_) return;
    platform::EventDispatcher* stageView = stage();
    if (!stageView) return;
    swipeStage_ = stageView->weak_from_this();
    stageDownListener_ =
        stageView->addEventListener(platform::PointerEvent::DOWN, [this](platform::Event& event) {
            if (auto* pointer = dynamic_cast<platform::PointerEvent*>(&event))
                stageMDown(pointer->stageX(), pointer->stageY());
        });
    stageUpListener_ =
        stageView->addEventListener(platform::PointerEvent::UP, [this](platform::Event& event) {
            if (auto* pointer = dynamic_cast<platform::PointerEvent*>(&event))
                stageMUp(pointer->stageX());
        });
}

bool Main::swipeAllowed(double x, double y) const {
    if (hscrolling_) return false;
    if (cover_mc && cover_mc->visible()) return false;
    if (welcome_mc && welcome_mc->visible()) return false;
    // A press on the side panel belongs to the panel.
    if (right_mc && right_mc->visible() && right_mc->stage() && right_mc->touchTargetAt({x, y}))
        return false;
    // A map that is itself scrolling keeps the drag; without a map page the swipe is allowed.
    IHScrollPage* map = olderPage(OLDER_MAP);
    return !(map && map->scrolling());
}

void Main::stageMDown(double x, double y) {
    if (!swipeAllowed(x, y)) return;
    stageStartX_ = x;
}

void Main::stageMUp(double x) {
    if (!stageStartX_) return;
    // At width 1000, a press at 700 released at 400 gives -0.3, enough for the next page. The
    // floor of 1 prevents a division by zero.
    double d = (x - *stageStartX_) / std::max(1.0, currentSize_.width);
    stageStartX_.reset();
    bool selected = galleryPointWasSelected_;
    galleryPointWasSelected_ = false;
    // The share is signed here: after a selection, a still finger or a leftward drag opens the
    // info page, and only a rightward drag above 1 % reaches the swipe test.
    if (selected && d <= 0.01) return goInfo();
    // The share is compared with a small allowance, so a swipe of exactly 30 % counts.
    if (std::abs(d) + 1e-9 < HSCROLL_PERCENT) return;
    if (d > 0) {
        backClick();
    } else {
        scrollContent(hscroll_ + 1, false, {}, true);
    }
}

IHScrollPage* Main::olderPage(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= hscrollMovies_.size()) return nullptr;
    return hscrollMovies_[number].get();
}

void Main::goHome(bool back) {
    if (hscroll_ == OLDER_HOME) return;
    scrollContent(OLDER_HOME, false, {}, false, back ? Direction::Back : Direction::Forward);
}

void Main::goMy() {
    IHScrollPage* photos = olderPage(OLDER_PHOTOS);
    // An empty or absent photo page leads to the map instead.
    int target = photos && !photos->isEmpty() ? OLDER_PHOTOS : OLDER_MAP;
    if (hscroll_ == target) return;
    scrollContent(target);
}

void Main::goInfo() {
    if (hscroll_ == OLDER_INFO) return;
    scrollContent(OLDER_INFO);
}

void Main::goCredits() {
    if (hscroll_ == OLDER_CREDITS) return;
    IHScrollPage* credits = olderPage(OLDER_CREDITS);
    if (!credits || credits->isEmpty()) return showCreditsError();
    scrollContent(OLDER_CREDITS);
}

void Main::goCity(const std::string& title) {
    if (hscroll_ == OLDER_CITY) return;
    scrollContent(OLDER_CITY, true, title);
}
