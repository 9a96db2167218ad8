/*
 * Loads a list of galleries and shows the first few as tappable rows in a window over a dimmed
 * page. build clears the previous content and starts a request; its outcome ends in rows, an empty
 * notice or an error notice. showMe and hideMe only handle the window's appearance and its taps,
 * so loading and showing can overlap in either order. init has to run before showMe, because the
 * entrance slides to the resting position computed there. The dim layer, the cross and the rows
 * all close through hideMe.
 */
#include "main/lx/GalleriesNearWin.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/TextField.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/Spinner.h"

using platform::JsonValue;
using platform::Tween;

namespace {
constexpr double DIM_ALPHA = 0.15;
constexpr double WINDOW_DROP = 60;
constexpr double FADE_SECONDS = 1.0 / 10;
constexpr double WINDOW_DELAY = 1.0 / 12;

void show(const std::shared_ptr<platform::DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

// Both switches are needed: one for the part itself, the other for what it contains.
void deaf(const std::shared_ptr<platform::DisplayObject>& part) {
    if (!part) return;
    part->setTouchable(false);
    part->setChildrenTouchable(false);
}
}  // namespace

GalleriesNearWin::GalleriesNearWin() {
    bgHolder = std::make_shared<platform::Container>();
    bgHolder->setName("bgHolder");
    dim_ = std::make_shared<platform::Shape>();
    bgHolder->addChild(dim_);
    // Taps on the dimmed area therefore land on bgHolder itself, where showMe attaches the closing
    // tap.
    bgHolder->setChildrenTouchable(false);
    winHolder = std::make_shared<platform::Container>();
    winHolder->setName("winHolder");
    addChild(bgHolder);
    addChild(winHolder);
    setVisible(false);
}

GalleriesNearWin::~GalleriesNearWin() {
    // The request's callbacks capture this and the tweens work on the two holders, so both are
    // stopped before the members go.
    dropLoader();
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
}

void GalleriesNearWin::onDesignBuilt() {
    // Parts move into winHolder so that they scale, fade and slide as one. The frame pieces go
    // first and so lie beneath the rest.
    for (const char* name : {"top", "middle", "bottom"}) {
        auto piece = platform::findChild(*this, name);
        deaf(piece);
        if (piece) winHolder->addChild(piece);
    }
    info1_mc = platform::findChild(*this, "info1_mc");
    info2_mc = platform::findChild(*this, "info2_mc");
    preloader_mc = platform::findChild(*this, "preloader_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    error_mc = platform::findChild(*this, "error_mc");
    cross_btn = platform::findChild(*this, "cross_btn");
    for (const auto& part : {info1_mc, info2_mc, preloader_mc})
        deaf(part);
    for (const auto& part : {info1_mc, info2_mc, preloader_mc, empty_mc, error_mc, cross_btn})
        if (part) winHolder->addChild(part);
    reset();
}

void GalleriesNearWin::init(double width, double height, double, double scale) {
    dim_->clear();
    dim_->beginFill(0x000000, DIM_ALPHA);
    dim_->drawRect(0, 0, width, height);
    dim_->endFill();
    winHolder->setScaleX(scale);
    winHolder->setScaleY(scale);
    // The scale is set first because the centring uses the scaled height. The result is cut to a
    // whole number: height 1136 with a window of 801 gives 167.5, stored as 167.
    winStartY_ = static_cast<int>(std::trunc((height - winHolder->height()) / 2));
    winHolder->setY(winStartY_);
    // Moves to the end of the parent's children, above the other pages.
    if (auto* holder = parent()) holder->setChildIndex(*this, holder->numChildren() - 1);
}

void GalleriesNearWin::reset() {
    show(info2_mc, false);
    show(error_mc, false);
    show(empty_mc, false);
    show(preloader_mc, true);
    if (preloader_mc) showSpinnerPart(preloader_mc, true);
    dropLoader();
    // Handlers are released before the rows whose buttons they are attached to.
    rowTaps_.clear();
    for (const auto& row : rows_)
        winHolder->removeChild(*row);
    rows_.clear();
}

void GalleriesNearWin::dropLoader() {
    if (!loader_) return;
    loader_->close();
    loader_.reset();
}

void GalleriesNearWin::build(const std::string& url) {
    reset();
    url_ = url;
    platform::HttpRequest request;
    request.url = url;
    request.method = platform::HttpMethod::Get;
    // The token travels only where the template held it; it stays out of the log.
    if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    loader_ = platform::HttpLoader::create();
    // Kept only for comparison. When another build or a reset has replaced or dropped the loader,
    // a late callback finds a different pointer in loader_ and is ignored, so an old answer can't
    // fill the new list.
    const platform::HttpLoader* current = loader_.get();
    loader_->onComplete([this, current](const platform::HttpCompleteEvent& event) {
        if (loader_.get() == current) answer(event.status(), event.text());
    });
    loader_->onError([this, current](const platform::HttpErrorEvent&) {
        if (loader_.get() == current) failed();
    });
    loader_->load(request);
}

void GalleriesNearWin::answer(int status, const std::string& body) {
    show(preloader_mc, false);
    if (preloader_mc) showSpinnerPart(preloader_mc, false);
    // Any status but 200 skips parsing and ends, like an unreadable body, in the error notice. A
    // readable body without gallery objects gives the empty notice instead.
    const std::optional<JsonValue> parsed = status == 200 ? JsonValue::parse(body) : std::nullopt;
    if (status == 200 && parsed) {
        std::vector<JsonValue> galleries;
        for (const JsonValue& gallery : (*parsed)["data"].elements())
            if (gallery.isObject()) galleries.push_back(gallery);
        if (galleries.empty()) {
            show(empty_mc, true);
        } else {
            addRows(galleries);
            show(info2_mc, true);
        }
    } else {
        show(error_mc, true);
    }
    dropLoader();
}

void GalleriesNearWin::failed() {
    show(preloader_mc, false);
    if (preloader_mc) showSpinnerPart(preloader_mc, false);
    show(error_mc, true);
    dropLoader();
}

void GalleriesNearWin::addRows(const std::vector<JsonValue>& galleries) {
    // Rows stack by their own height: with rows 90 high they start at 580, 670, 760 and 850. A
    // fifth gallery is left out.
    double y = POINTS_START_Y;
    const std::size_t count = std::min(MAX_POINTS, galleries.size());
    for (std::size_t index = 0; index < count; ++index) {
        auto row =
            platform::DesignLibrary::instance().build<platform::Container>("galleryNearPoint");
        if (!row) return;
        row->setX(POINTS_START_X);
        row->setY(y);
        y += row->height();
        // A copy, because the tap closure outlives the list, which is local to answer.
        const JsonValue gallery = galleries[index];
        if (auto field = platform::child<platform::TextField>(*row, "info_txt")) {
            deaf(field);
            const std::string text =
                std::to_string(index + 1) + ". " + gallery["title"].asString() + " GALLERY";
            // Upper-cased before cutting, so the width is judged on the final letters. The title
            // "Blue Room" in second place starts out as "2. BLUE ROOM GALLERY".
            field->setText(BMUtils::cutSingleLine(*field, platform::text::TextCase::upper(text)));
        }
        if (auto button = platform::findChild(*row, "btn")) {
            auto tap = std::make_unique<TapHandler>();
            tap->attach(*button,
                        [this, gallery](const platform::PointerEvent&) { rowTap(gallery); });
            rowTaps_.push_back(std::move(tap));
        }
        winHolder->addChild(row);
        rows_.push_back(row);
    }
}

void GalleriesNearWin::rowTap(const JsonValue& gallery) {
    // Copied before closing: gallery lives in the tap closure, and a WIN_CLOSE listener that calls
    // build would clear rowTaps_ and the closure with it.
    const JsonValue id = gallery["id"];
    hideMe();
    BMParams params;
    params.set("gallery_id", id);
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
}

double GalleriesNearWin::showMe(double) {
    dimTap_.attach(*bgHolder, [this](const platform::PointerEvent&) { hideMe(); });
    if (cross_btn)
        crossTap_.attach(*cross_btn, [this](const platform::PointerEvent&) { hideMe(); });
    // Ends an entrance still under way, so that showing the window again restarts from the same
    // values.
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
    setVisible(true);
    bgHolder->setAlpha(0);
    platform::TweenOptions linear;
    linear.ease = platform::Easing::linear;
    Tween::to(*bgHolder, FADE_SECONDS, {{Tween::Property::Alpha, 1}}, linear);
    winHolder->setAlpha(0);
    // Starts 60 above its resting place and slides down: from 107 to 167, for example. The dim
    // layer starts fading at once, the window 1/12 later.
    winHolder->setY(winStartY_ - WINDOW_DROP);
    linear.delay = WINDOW_DELAY;
    Tween::to(*winHolder, FADE_SECONDS, {{Tween::Property::Alpha, 1}}, linear);
    platform::TweenOptions slide;
    slide.ease = platform::Easing::easeOutCubic;
    slide.delay = WINDOW_DELAY;
    Tween::to(*winHolder, FADE_SECONDS, {{Tween::Property::Y, static_cast<double>(winStartY_)}},
              slide);
    return 0;
}

// Closes without an animation. The request and the rows are left alone, so an answer may still
// fill the hidden window; only reset drops them.
double GalleriesNearWin::hideMe(double) {
    setVisible(false);
    dimTap_.detach();
    dispatchEvent(BMEvent(BMEvent::WIN_CLOSE, BMParams()));
    return 0;
}
