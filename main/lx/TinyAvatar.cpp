#include "main/lx/TinyAvatar.h"

#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

namespace {

struct Place {
    const char* name;
    double x;
    double y;
};

// In the top bar's design units.
constexpr Place PLACES[] = {
    {TinyAvatar::LEFT, 24, 57}, {TinyAvatar::RIGHT, 566, 57}, {TinyAvatar::CENTER, 295, 57}};

}  // namespace

void TinyAvatar::onDesignBuilt() {
    Image::onDesignBuilt();
    label_mc = platform::findChild(*this, "label_mc");
    // Until a picture of the user loads, the person mark shows alone.
    showSpinner(false);
    setTouchable(false);
    setChildrenTouchable(false);
}

void TinyAvatar::setPosition(const std::string& position) {
    Place chosen = PLACES[0];
    for (const Place& place : PLACES)
        if (position == place.name) chosen = place;
    setX(chosen.x);
    setY(chosen.y);
}

void TinyAvatar::clear() {
    Image::clear();
    if (label_mc) label_mc->setVisible(true);
}

void TinyAvatar::addExistingBitmap(const platform::Bitmap& bitmap, Sizing sizing,
                                   const std::string& valign) {
    _fixSize = sizing;
    _valign = valign;
    auto copy = BMUtils::cloneBitmap(bitmap);
    if (!copy) return;
    dropPicture();
    imgLoaded(nullptr, copy);
    if (label_mc) label_mc->setVisible(false);
}

void TinyAvatar::imgLoaded(const platform::Event* event, std::shared_ptr<platform::Bitmap> given) {
    Image::imgLoaded(event, std::move(given));
    // A picture of the user takes the person mark's place.
    const auto& shown = imageBitmap();
    if (label_mc && shown && shown->pixelData() && shown->pixelData()->width() > 0)
        label_mc->setVisible(false);
    if (!bg_mc) return;
    // The placeholder stays behind the picture (and is opaque anyway while one loads).
    platform::Tween::killTweensOf(bg_mc.get(), {platform::TweenProperty::Alpha});
    bg_mc->setAlpha(1);
}
