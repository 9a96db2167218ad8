#include "main/IHScrollPage.h"

IHScrollPage::~IHScrollPage() {
    if (visibilityTask_) platform::FrameLoop::instance().cancel(visibilityTask_);
}

void IHScrollPage::setPageVisibleAfter(bool visible, double delay) {
    if (visibilityTask_) platform::FrameLoop::instance().cancel(visibilityTask_);
    visibilityTask_ = 0;
    if (delay <= 0) {
        setPageVisible(visible);
        return;
    }
    // Keyed on the page, so that the navigator's killing of its tweens cancels it too.
    const void* key = &pageView();
    visibilityTask_ = platform::DelayedCall::call(key, delay * 1000, [this, visible] {
        visibilityTask_ = 0;
        setPageVisible(visible);
    });
}
