/*
 * Places a dynamic tab bar inside scrolling content and does the hit testing for it. A press finds
 * the item under the pointer and swaps its button's looks; the release swaps them back and, if
 * nothing was dragged, makes the bar act as if tapped. The bar's selection event then comes back
 * through the relay and leaves from the strip. init sets the scale and the touch width that
 * initTabs compares, so it belongs before initTabs.
 */
#include "main/lx/BMDynamicTabsScrolled.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"

using platform::Button;
using platform::Container;

BMDynamicTabsScrolled::BMDynamicTabsScrolled() {
    _useBlitMask = false;
    _verticalScroll = false;
    _horizontalScroll = true;
}

BMDynamicTabsScrolled::~BMDynamicTabsScrolled() {
    // The bar is shared and may outlive the strip, while the relay captures the strip, so it has
    // to be taken off here.
    if (tabs_mc) tabs_mc->removeEventListener(BMEvent::TAB_SELECTED, relay_);
}

void BMDynamicTabsScrolled::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    tabs_mc = platform::child<BMDynamicTabs>(*this, "tabs_mc");
    back_mc = platform::findChild(*this, "back_mc");
    if (!tabs_mc) return;
    // The bar's background only measures the room; the strip draws its own.
    if (tabs_mc->bg_mc) tabs_mc->bg_mc->setVisible(false);
    // With this alignment a row that fits is centred and a wider one starts at 0, where scrolling
    // begins.
    tabs_mc->setPointsAlign(BMDynamicTabs::CENTER_ALIGN);
    relay_ = tabs_mc->addEventListener(BMEvent::TAB_SELECTED,
                                       [this](platform::Event& event) { tabSelected(event); });
    // Moves the bar into the scrolled content, so that it travels with the drag.
    points_mc->addChild(tabs_mc);
}

void BMDynamicTabsScrolled::initTabs(const std::vector<std::string>& names) {
    if (!tabs_mc) return;
    // The bar first drops tabs that do not fit its own background. For a row longer than that,
    // setCutHiddenPoints(false) must be called before this.
    tabs_mc->initTabs(names);
    // The count is in the bar's own units, so it is scaled to compare with the strip: 500 units at
    // scale 0.5 are 250, which fits a strip of 300 and turns scrolling off.
    const double shown = tabs_mc->countTotalPointsWidth() * tabs_mc->scaleX();
    if (shown <= hit_mc->width())
        turnOffScroll();
    else
        turnOnScroll();
}

void BMDynamicTabsScrolled::resetTabs() {
    resetScroll(ScrollReset::Instant);
    if (tabs_mc) tabs_mc->resetTabs();
}

void BMDynamicTabsScrolled::setItemsClasses(std::string left, std::string center,
                                            std::string right) {
    // The symbols are read while tabs are built, so a bar already built keeps its items until
    // resetTabs and a new initTabs.
    if (tabs_mc) tabs_mc->setItemsClasses(std::move(left), std::move(center), std::move(right));
}

void BMDynamicTabsScrolled::setCutHiddenPoints(bool cut) {
    if (tabs_mc) tabs_mc->setCutHiddenPoints(cut);
}

void BMDynamicTabsScrolled::setTintColor(BMTabs::Color color) {
    if (tabs_mc) tabs_mc->setTintColor(color);
}

void BMDynamicTabsScrolled::setIconTintColor(BMTabs::Color color) {
    if (tabs_mc) tabs_mc->setIconTintColor(color);
}

void BMDynamicTabsScrolled::setUntintColor(BMTabs::Color color) {
    if (tabs_mc) tabs_mc->setUntintColor(color);
}

void BMDynamicTabsScrolled::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    if (tabs_mc) {
        tabs_mc->setScaleX(scale);
        tabs_mc->setScaleY(scale);
    }
    if (back_mc) {
        back_mc->setScaleX(scale);
        back_mc->setScaleY(scale);
    }
    // Read after scaling, so that the two rectangles below are as high as the bar appears.
    const double barHeight = tabs_mc ? tabs_mc->height() : 0;
    if (auto background = std::dynamic_pointer_cast<platform::Shape>(bg_mc)) {
        background->clear();
        background->beginFill(0x000000, 0);
        background->drawRect(0, 0, width, barHeight);
        background->endFill();
    }
    hit_mc->clear();
    // Alpha 0 leaves the area unseen, yet gives it the size that catches the finger and that
    // initTabs measures.
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, width, barHeight);
    hit_mc->endFill();
}

std::shared_ptr<Button> BMDynamicTabsScrolled::buttonOf(const Container& item) {
    return platform::child<Button>(item, "btn_btn");
}

// Calling this twice restores the button, so each swap on a press needs one on the release. Both
// states are held in locals while they change places.
void BMDynamicTabsScrolled::swapLooks(Button& button) {
    std::shared_ptr<platform::DisplayObject> up = button.upState();
    std::shared_ptr<platform::DisplayObject> down = button.downState();
    if (!up || !down) return;
    button.setUpState(down);
    button.setDownState(up);
}

std::shared_ptr<Container> BMDynamicTabsScrolled::findButton(double stageX, double stageY) const {
    if (!tabs_mc || !points_mc->hitTestPoint(stageX, stageY, platform::HitTest::Shape))
        return nullptr;
    for (const auto& item : tabs_mc->getPoints()) {
        if (item->touchable() && item->hitTestPoint(stageX, stageY, platform::HitTest::Shape))
            return item;
    }
    return nullptr;
}

void BMDynamicTabsScrolled::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    auto item = findButton(event.stageX(), event.stageY());
    if (!item) return;
    auto button = buttonOf(*item);
    // The selected tab's button is normally hidden by BMTabs::setId, so pressing that tab shows
    // nothing and selects nothing.
    if (!button || !button->visible()) return;
    swapLooks(*button);
    selected_mc = item;
}

void BMDynamicTabsScrolled::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    // Emptied before anything else can return, so one press is answered by one release. The local
    // pointer also keeps the item alive if a listener rebuilds the tabs during the click.
    std::shared_ptr<Container> pressed = std::move(selected_mc);
    selected_mc.reset();
    if (!pressed) return;
    auto button = buttonOf(*pressed);
    // The look is restored even after a drag or a release elsewhere; only the selection depends on
    // those.
    if (button) swapLooks(*button);
    double x = 0;
    double y = 0;
    // A release without an event falls back to the stage's pointer position.
    if (event) {
        x = event->stageX();
        y = event->stageY();
    } else if (platform::Stage* current = stage()) {
        x = current->pointerX();
        y = current->pointerY();
    }
    if (findButton(x, y) == pressed && !wasScrolled && button && button->visible())
        tabs_mc->forceTabClick(*button);
}

void BMDynamicTabsScrolled::tabSelected(platform::Event& event) {
    auto* report = dynamic_cast<BMEvent*>(&event);
    if (!report) return;
    // A copy is sent on, because the original is still being dispatched by the bar.
    std::unique_ptr<BMEvent> passed = report->clone();
    dispatchEvent(*passed);
}
