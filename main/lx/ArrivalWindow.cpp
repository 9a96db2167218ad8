/*
 * Runs a pop-up window over a dimmed screen: its layout, fades, taps, one request at a time and
 * the helpers that fill its tiles. onDesignBuilt splits the design into a backdrop and a window
 * holder, init fits them to the screen, and showMe and hideMe open and close them. startRequest
 * hands its result to answerArrived or requestFailed. Listeners hear of a closing and of a chosen
 * tile through events. onDesignBuilt has to run before init and showMe, which use the holders
 * unchecked.
 */
#include "main/lx/ArrivalWindow.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "platform/text/TextCase.h"
#include "platform/time/Random.h"
#include "platform/time/WallClock.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::Tween;

ArrivalWindow::ArrivalWindow() {
    setVisible(false);
}

// The request handlers hold a bare pointer to this window, so the request is dropped first. The
// holders are null if the design was never built.
ArrivalWindow::~ArrivalWindow() {
    cancelRequest();
    if (bgHolder) Tween::killTweensOf(bgHolder.get());
    if (winHolder) Tween::killTweensOf(winHolder.get());
}

void ArrivalWindow::onDesignBuilt() {
    bgHolder = std::make_shared<platform::Container>();
    dim_ = std::make_shared<platform::Shape>();
    bgHolder->addChild(dim_);
    winHolder = std::make_shared<platform::Container>();
    // The design's parts, bottom first, become the window.
    while (numChildren() > 0)
        winHolder->addChild(removeChildAt(0));
    // Added after the loop has emptied the window; any earlier, the loop would have moved them
    // into winHolder too.
    addChild(bgHolder);
    addChild(winHolder);

    top = part("top");
    middle = part("middle");
    bottom = part("bottom");
    preloader_mc = part("preloader_mc");
    empty_mc = part("empty_mc");
    error_mc = part("error_mc");
    cross_btn = part("cross_btn");
    for (const auto& still : {top, middle, bottom, preloader_mc, empty_mc, error_mc}) {
        if (!still) continue;
        still->setTouchable(false);
        still->setChildrenTouchable(false);
    }
    onTap(crossTap_, cross_btn, [this] { hideMe(); });
    setVisible(false);
}

// Looks inside winHolder, where the design's parts now live; null before the design is built or
// when the part is missing.
std::shared_ptr<DisplayObject> ArrivalWindow::part(const std::string& path) const {
    return winHolder ? platform::findChild(*winHolder, path) : nullptr;
}

void ArrivalWindow::onTap(TapHandler& handler, const std::shared_ptr<DisplayObject>& target,
                          std::function<void()> action) {
    if (!target) return;
    handler.attach(*target,
                   [action = std::move(action)](const platform::PointerEvent&) { action(); });
}

void ArrivalWindow::enableButton(const std::shared_ptr<DisplayObject>& button, bool on) {
    if (!button) return;
    button->setAlpha(on ? 1 : 0.4);
    button->setTouchable(on);
    if (auto pressable = std::dynamic_pointer_cast<platform::Button>(button))
        pressable->setEnabled(on);
}

std::shared_ptr<Image> ArrivalWindow::findTile(const std::string& name,
                                               std::function<void(Image&)> tapped) {
    auto tile = std::dynamic_pointer_cast<Image>(part(name));
    if (!tile) return nullptr;
    // The listener is stored with the tile, so it captures a bare pointer; a shared one would make
    // the tile keep itself alive.
    Image* raw = tile.get();
    tile->addEventListener(BMEvent::POINTS_SELECT,
                           [raw, tapped = std::move(tapped)](platform::Event&) { tapped(*raw); });
    return tile;
}

void ArrivalWindow::init(double width, double height, double, double scale) {
    screenHeight_ = height;
    dim_->clear();
    dim_->beginFill(0x000000, DIM_ALPHA);
    dim_->drawRect(0, 0, width, height);
    dim_->endFill();
    winHolder->setScaleX(scale);
    winHolder->setScaleY(scale);
    // Measured with the bottom piece placed for the tiles' present height.
    double bottomY = placeBottom();
    // Stretches the middle piece down to the bottom one, rounded up so that no gap shows: from 40
    // to 300.4 it becomes 261 high.
    if (middle) middle->setHeight(std::max(1.0, std::ceil(bottomY - middle->y())));
    // A window taller than the screen has its tiles shrunk, 1200 on a 960 screen by 0.8, and then
    // the bottom and middle pieces are fitted again to the new tile height.
    if (winHolder->height() > height && winHolder->height() > 0) {
        shrinkTiles(height / winHolder->height());
        bottomY = placeBottom();
        if (middle) middle->setHeight(std::max(1.0, std::ceil(bottomY - middle->y())));
    }
    winStartY_ = static_cast<int>((height - winHolder->height()) / 2);
    winHolder->setY(winStartY_);
    auto self = std::dynamic_pointer_cast<DisplayObject>(weak_from_this().lock());
    // Adding the window to its own parent again moves it above its siblings.
    if (auto* holder = parent(); holder && self) holder->addChild(self);
}

void ArrivalWindow::showMe(double delay) {
    // Fades left from an earlier opening would compete with the new ones. The backdrop starts
    // after the delay, and the window follows WINDOW_LAG later.
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
    setVisible(true);
    bgHolder->setAlpha(0);
    winHolder->setAlpha(0);
    platform::TweenOptions fade;
    fade.ease = platform::Easing::linear;
    fade.delay = delay;
    Tween::to(*bgHolder, FADE_TIME, {{Tween::Property::Alpha, 1}}, fade);
    fade.delay = delay + WINDOW_LAG;
    Tween::to(*winHolder, FADE_TIME, {{Tween::Property::Alpha, 1}}, fade);
    dimTap_.attach(*bgHolder, [this](const platform::PointerEvent&) { hideMe(); });
}

// Closes at once and ignores the delay it is given. The event goes out last, so a listener that
// opens the window again isn't undone by the steps above.
void ArrivalWindow::hideMe(double) {
    setVisible(false);
    dimTap_.detach();
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
    bgHolder->setAlpha(0);
    winHolder->setAlpha(0);
    BMEvent closed(BMEvent::WIN_CLOSE, BMParams());
    dispatchEvent(closed);
}

void ArrivalWindow::tileTapped(const std::string& type, const JsonValue& item) {
    // Listeners therefore get the close event before the selection.
    hideMe();
    BMParams params;
    params.set("type", type);
    params.set("data", item);
    BMEvent selected(BMEvent::POINTS_SELECT, params);
    dispatchEvent(selected);
}

void ArrivalWindow::startRequest(const std::string& url) {
    cancelRequest();
    platform::HttpRequest request;
    request.url = url;
    request.variables.set("token", IndexLX::TOKEN);
    loader_ = platform::HttpLoader::create();
    // Used for comparison alone: a handler whose loader has been replaced or cancelled finds
    // another pointer in loader_ and does nothing.
    const platform::HttpLoader* mine = loader_.get();
    loader_->onComplete([this, mine](const platform::HttpCompleteEvent& event) {
        if (loader_.get() != mine) return;
        // Released first: the handlers may start the next request.
        auto done = std::move(loader_);
        answerArrived(event.status(), event.text());
    });
    loader_->onError([this, mine](const platform::HttpErrorEvent&) {
        if (loader_.get() != mine) return;
        auto done = std::move(loader_);
        requestFailed();
    });
    loader_->load(request);
}

void ArrivalWindow::cancelRequest() {
    if (!loader_) return;
    // The member is emptied before the close, so a handler that runs during it fails that
    // comparison.
    auto dropped = std::move(loader_);
    dropped->close();
}

// Returns to the waiting state, with the preloader showing, and drops any request whose answer
// would fill the old content.
void ArrivalWindow::resetContent() {
    if (preloader_mc) preloader_mc->setVisible(true);
    if (error_mc) error_mc->setVisible(false);
    if (empty_mc) empty_mc->setVisible(false);
    cancelRequest();
}

void ArrivalWindow::fillTile(Image& tile, const JsonValue& item, Image::Sizing sizing) {
    if (auto caption = platform::child<platform::TextField>(tile, "info_mc/title_txt")) {
        const std::string title = item["title"].isString() ? item["title"].asString() : "";
        // Upper case comes before the cut, since capitals usually take more width. A title that
        // isn't a string gives an empty caption.
        caption->setText(BMUtils::cutSingleLine(*caption, platform::text::TextCase::upper(title)));
    }
    const JsonValue src = item["image"]["src"];
    tile.init(src.isString() ? src.asString() : std::string(), sizing);
}

void ArrivalWindow::clearTile(Image& tile) {
    tile.clear();
    tile.setClickable(false);
    tile.setVisible(false);
}

void ArrivalWindow::showToday(DisplayObject& block) {
    const platform::WallTime today = platform::WallClock::now();
    // The clock counts months from 1 and getMonth from 0, so December is asked for as 11.
    if (auto month = platform::child<platform::TextField>(block, "month_txt"))
        month->setText(platform::text::TextCase::upper(
            DateInfo::getMonth(static_cast<unsigned>(today.month - 1))));
    if (auto day = platform::child<platform::TextField>(block, "day_txt"))
        day->setText(std::to_string(today.day));
}

// Draws an index from 0 to n - 1 that differs from the previous one; with one entry or none it is
// 0 regardless.
int ArrivalWindow::drawIndex(std::size_t n, int previous) {
    if (n <= 1) return 0;
    const double last = static_cast<double>(n - 1);
    // A source stuck on one value must not hang the window: after many equal draws the next
    // index is taken.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Rounds to the nearest index: with n = 4 a draw of 0.5 gives floor(1.5 + 0.5) = 2. The
        // first and last index come up half as often as those between.
        const int r = static_cast<int>(std::floor(last * platform::Random::next() + 0.5));
        if (r != previous) return r;
    }
    // Wraps round at the end: with n = 4, index 3 is followed by 0.
    return (previous + 1) % static_cast<int>(n);
}
