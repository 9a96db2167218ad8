/*
 * Covers the screen with a gallery's name and logo until a tap or a timer closes it. setData comes
 * before showMe, since it creates the timer and fills the labels, and it asks the shared picture
 * cache for the logo. The picture may arrive before or after the cover is shown; logoLoaded then
 * fits it into the box and fades it in. Both ways of closing run through hideMe first and then
 * report WIN_CLOSE. resizeMe places the parts from their remembered design positions.
 */
#include "main/lx/GalleryCover.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"
#include "ui/ImagesLoaderEvent.h"

using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double LABEL_FADE = 1.0 / 6;
// Shorter than one fade, so the fades overlap: they start at 0, 1/12 and 1/6 and the last one ends
// at 1/3.
constexpr double LABEL_STEP = 1.0 / 12;

platform::TweenOptions linearAfter(double delay) {
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    options.delay = delay;
    return options;
}

}  // namespace

GalleryCover::GalleryCover() {
    setVisible(false);
}

GalleryCover::~GalleryCover() {
    // The picture cache's listener captures this and is registered outside the object, so it has
    // to be removed here.
    stopListening();
}

void GalleryCover::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    info1 = platform::child<platform::Container>(*this, "info1");
    info2 = platform::child<platform::Container>(*this, "info2");
    lbounds_mc = platform::child<platform::Container>(*this, "lbounds_mc");
    // resizeMe overwrites y with a scaled value, so the original is kept to scale from. Design y
    // 100 at scale 0.5 gives 50 on each call; scaling the current y would give 25 the second time.
    for (const auto* part : {info1.get(), lbounds_mc.get(), info2.get()})
        if (part) designY_[part] = part->y();
    // The whole cover is one tap target.
    setChildrenTouchable(false);
    setTouchable(false);
    setVisible(false);
}

void GalleryCover::setName(platform::Container* block, const std::string& text) {
    if (!block) return;
    if (auto field = platform::child<platform::TextField>(*block, "gname_txt"))
        field->setText(text);
}

bool GalleryCover::setData(int galleryId, const std::string& logoUrl, const std::string& name,
                           bool) {
    dropLogo();
    // One timer serves every gallery: 4 * 1000 milliseconds, a single run. The reset below stops a
    // run left from the previous gallery.
    if (!timer_) {
        timer_ = std::make_unique<platform::Timer>(DISAPPEAR_DELAY * 1000, 1);
        timer_->addEventListener(platform::Timer::TIMER_COMPLETE,
                                 [this](platform::Event&) { timerEnded(); });
    }
    timer_->reset();
    galleryId_ = galleryId;
    logoUrl_ = logoUrl;
    // The old listener goes before its id is overwritten. The new one is registered before
    // loadImage, with logoUrl_ already set, so an announcement made inside that call is heard and
    // matched.
    stopListening();
    cacheListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& event) { logoLoaded(event); });
    if (lbounds_mc) {
        if (auto spin = platform::findChild(*lbounds_mc, "spin_mc")) spin->setVisible(true);
    }
    const std::string label = std::string(LABEL1);
    // Keeps what stands before the placeholder and appends the name. LABEL1 begins with the
    // placeholder, so nothing stands before it and "Blue Room" becomes "BLUE ROOM".
    const std::string shown =
        label.substr(0, label.find("[name]")) + platform::text::TextCase::upper(name);
    setName(info1.get(), shown);
    setName(info2.get(), shown);
    ImagesLoader::loadImage(logoUrl);
    return true;
}

void GalleryCover::logoLoaded(const platform::Event& event) {
    // The event is shared by all pictures of the cache, so those with another path are passed over
    // and the wait goes on.
    if (ImagesLoaderEvent::path(event) != logoUrl_) return;
    stopListening();
    if (lbounds_mc) {
        if (auto spin = platform::findChild(*lbounds_mc, "spin_mc")) spin->setVisible(false);
    }
    std::shared_ptr<platform::Bitmap> copy = ImagesLoader::getImage(logoUrl_);
    // A failed load is announced with an empty picture: no logo, the cover keeps its time.
    if (!copy || copy->width() <= 0 || copy->height() <= 0) return;
    dropLogo();
    logo_ = copy;
    const double boxX = lbounds_mc ? lbounds_mc->x() : 0;
    const double boxY = lbounds_mc ? lbounds_mc->y() : 0;
    const double boxW = lbounds_mc ? lbounds_mc->width() : copy->width();
    const double boxH = lbounds_mc ? lbounds_mc->height() : copy->height();
    // Shrunk by scale only, never enlarged: the pixels stay as the cache made them.
    double scale = 1;
    // Width is fitted first, then height. A 400 by 300 logo in a 200 by 100 box gets 0.5, which
    // still leaves it 150 high, so 100 / 300 replaces it.
    if (copy->width() * scale > boxW) scale = boxW / copy->width();
    if (copy->height() * scale > boxH) scale = boxH / copy->height();
    logo_->setScaleX(scale);
    logo_->setScaleY(scale);
    logo_->setX(boxX + static_cast<int>((boxW - logo_->width()) / 2));
    logo_->setY(boxY + static_cast<int>((boxH - logo_->height()) / 2));
    logo_->setAlpha(0);
    addChild(logo_);
    Tween::to(*logo_, LABEL_FADE, {{TweenProperty::Alpha, 1}}, linearAfter(0));
}

void GalleryCover::showMe(double delay) {
    setVisible(true);
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(info1),
                             std::static_pointer_cast<platform::DisplayObject>(lbounds_mc),
                             std::static_pointer_cast<platform::DisplayObject>(info2)}) {
        if (!part) continue;
        Tween::killTweensOf(part.get(), {TweenProperty::Alpha});
        part->setAlpha(0);
    }
    double at = delay;
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(info1),
                             std::static_pointer_cast<platform::DisplayObject>(lbounds_mc),
                             std::static_pointer_cast<platform::DisplayObject>(info2)}) {
        if (part) Tween::to(*part, LABEL_FADE, {{TweenProperty::Alpha, 1}}, linearAfter(at));
        // Advances for a missing part too, so the others keep their times.
        at += LABEL_STEP;
    }
    // The time runs from this call, so a delay before the labels comes out of it.
    if (timer_) {
        timer_->reset();
        timer_->start();
    }
    setTouchable(true);
    // A second call while the cover is showing must not add a second listener, which would report
    // a tap twice.
    if (!tapListener_) {
        tapListener_ =
            addEventListener(platform::PointerEvent::DOWN, [this](platform::Event&) { tapped(); });
    }
}

void GalleryCover::hideMe() {
    setVisible(false);
    // Without this, a cover closed by a tap would report WIN_CLOSE again when its time ran out.
    if (timer_) timer_->reset();
    setTouchable(false);
    if (tapListener_) removeEventListener(platform::PointerEvent::DOWN, tapListener_);
    tapListener_ = 0;
}

void GalleryCover::tapped() {
    hideMe();
    BMEvent event(BMEvent::WIN_CLOSE, BMParams());
    dispatchEvent(event);
}

void GalleryCover::timerEnded() {
    hideMe();
    BMParams params;
    params.set("delay", platform::JsonValue(0.1));
    BMEvent event(BMEvent::WIN_CLOSE, params);
    dispatchEvent(event);
}

void GalleryCover::resizeMe(double width, double height, double scale) {
    if (bg_mc) {
        // Covers the screen: full width, or full height when that leaves a gap, aspect kept.
        const double aspect = bg_mc->height() > 0 ? bg_mc->width() / bg_mc->height() : 1;
        // With an aspect of 0.75 on a 640 by 1136 screen, full width gives a height of only 853,
        // so the height becomes 1136 and the width 852. The x of -106 then spreads the overhang
        // over both sides.
        double w = width;
        double h = aspect > 0 ? w / aspect : height;
        if (h < height) {
            h = height;
            w = h * aspect;
        }
        bg_mc->setWidth(w);
        bg_mc->setHeight(h);
        bg_mc->setX(static_cast<int>((width - w) / 2));
        bg_mc->setY(static_cast<int>((height - h) / 2));
    }
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(info1),
                             std::static_pointer_cast<platform::DisplayObject>(lbounds_mc),
                             std::static_pointer_cast<platform::DisplayObject>(info2)}) {
        if (!part) continue;
        const double designY = designY_[part.get()];
        part->setScaleX(scale);
        part->setScaleY(scale);
        part->setY(designY * scale);
        part->setX(static_cast<int>((width - part->width()) / 2));
    }
    if (!info2 || !lbounds_mc) return;
    // Replaces the scaled design y: the lower label keeps a tenth of the height free below it. At
    // height 1000 a label 80 high goes to 820.
    info2->setY(height - info2->height() - 0.1 * height);
    const int limit = static_cast<int>(lbounds_mc->y() + lbounds_mc->height() + 0.03 * height);
    // Makes room when the box reaches too low. At height 1000 a box ending at 800 sets the limit
    // to 830; a label at 820 is 10 short, so the upper label rises by 10 and the box follows 20
    // beneath it. The upper label is put at 20 if it would leave the screen.
    if (info2->y() < limit && info1) {
        const int d = static_cast<int>(limit - info2->y());
        info1->setY(info1->y() - d);
        if (info1->y() < 0) info1->setY(0.02 * height);
        lbounds_mc->setY(info1->y() + info1->height() + 0.02 * height);
    }
}

void GalleryCover::stopListening() {
    if (cacheListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, cacheListener_);
    cacheListener_ = 0;
}

void GalleryCover::dropLogo() {
    if (logo_ && logo_->parent()) logo_->parent()->removeChild(*logo_);
    logo_.reset();
}
