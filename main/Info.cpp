/*
 * Fills the page from a record and adds the picture whenever it becomes available. setInfo either
 * takes a ready picture or notes the address in awaited_ and asks the shared cache for it. The
 * cache's reports come to imgLoaded, which ignores other addresses, scales the picture to the page
 * width, stores it in the record and runs setInfo a second time, now with the picture. The
 * content, the empty sign and the loading sign are switched by visibility as the page changes
 * state.
 */
#include "main/Info.h"

#include "main/Gallery.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"
#include "ui/ImagesLoader.h"

using platform::DisplayObject;

namespace {

// Design parts may be missing, so a null part is skipped.
void show(const std::shared_ptr<DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

}  // namespace

Info::Info() {
    setVisible(false);
    cacheListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& event) { imgLoaded(event); });
}

Info::~Info() {
    // The cache is shared and its listener holds a bare this, so it must not outlive the page.
    ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, cacheListener_);
}

void Info::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    info_mc = platform::findChild(*this, "info_mc");
    name_txt = platform::child<platform::TextField>(*this, "info_mc/name_txt");
    location_txt = platform::child<platform::TextField>(*this, "info_mc/location_txt");
    credits_txt = platform::child<platform::TextField>(*this, "info_mc/credits_txt");
    info_txt = platform::child<platform::TextField>(*this, "info_mc/info_txt");
    hline_mc = platform::findChild(*this, "info_mc/hline_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    loading_mc = platform::findChild(*this, "loading_mc");
    if (info_mc) {
        info_mc->setChildrenTouchable(false);
        // Moved into the content layer so that it scrolls with the picture. The lookups above use
        // paths through info_mc as a child of the page, so they have to come first.
        points_mc->addChild(info_mc);
    }
    if (info_txt) info_txt->setAutoSize(platform::AutoSize::Left);
    for (const auto& sign : {empty_mc, loading_mc}) {
        if (!sign) continue;
        sign->setTouchable(false);
        sign->setChildrenTouchable(false);
        // Added again to the page itself, which puts the signs above the content layer.
        addChild(sign);
    }
    show(points_mc, false);
    show(empty_mc, true);
    show(loading_mc, false);
}

void Info::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    setVisible(true);
    for (const auto& sign : {empty_mc, loading_mc}) {
        if (!sign) continue;
        sign->setScaleX(scale);
        sign->setScaleY(scale);
        sign->setX((bg_mc ? bg_mc->width() : width) / 2);
        sign->setY(visibleHeight / 2);
    }
    if (info_mc) {
        info_mc->setScaleX(scale);
        info_mc->setScaleY(scale);
    }
}

void Info::setInfo(const std::shared_ptr<ShownRecord>& record,
                   const std::shared_ptr<platform::Bitmap>& picture, const std::string& url) {
    if (picture_ && picture_->parent()) picture_->parent()->removeChild(*picture_);
    picture_.reset();
    record_ = record;
    resetScroll();

    // A copy separate from awaited_: a delivery inside loadImage clears awaited_ while the address
    // is still in use by reference.
    std::string asked;
    if (picture) {
        picture_ = picture;
        picture_->setX(0);
        picture_->setY(0);
        // At index 0 the picture lies beneath the text block.
        points_mc->addChildAt(picture_, 0);
        // Forgetting the earlier address keeps a late download for a previous record from
        // replacing this one's picture.
        awaited_.clear();
    } else if (!url.empty()) {
        awaited_ = url;
        asked = url;
    } else {
        awaited_.clear();
    }

    if (record_) showTexts(*record_);
    // A picture 600 high with a gap of 10 puts the text block at 610.
    if (info_mc && picture_) info_mc->setY(picture_->height() + iDY);
    // Needs the new text in place, because the description's height follows its content: at y 200
    // and height 340 the rule goes to 590.
    if (hline_mc && info_txt) hline_mc->setY(info_txt->y() + info_txt->height() + HLINE_GAP);

    show(points_mc, true);
    show(info_mc, true);
    // Taken after the texts and the rule are set, since the bounds are measured at this moment.
    if (info_mc) info_mc->setBitmapCache(info_mc->localBounds());
    show(empty_mc, false);
    show(loading_mc, false);
    _isEmpty = false;
    // Last, since the cache answers a picture it holds within the call.
    if (!asked.empty()) loadImage(asked);
}

void Info::showTexts(const ShownRecord& record) {
    const MonumentInfo& info = record.info;
    // The name as the heading it is: quotes around it read as doubt, not as a title.
    if (name_txt) name_txt->setText(platform::text::TextCase::upper(info.name));
    if (location_txt) location_txt->setText(info.place());
    if (credits_txt) credits_txt->setText(info.credits);
    if (info_txt) info_txt->setHtmlText(info.info);
}

void Info::showPreloader() {
    show(empty_mc, false);
    show(points_mc, false);
    // The page counts as filled while it waits, although no record has been given yet.
    _isEmpty = false;
    show(loading_mc, true);
}

void Info::loadImage(const std::string& url) {
    ImagesLoader::loadImage(url);
}

void Info::imgLoaded(platform::Event& event) {
    const std::string path = ImagesLoaderEvent::path(event);
    if (awaited_.empty() || path != awaited_) return;
    // Cleared before the result is examined, so a failed download ends the wait as well.
    awaited_.clear();
    show(loading_mc, false);
    // A picture that could not be downloaded leaves the texts alone.
    auto delivered = ImagesLoaderEvent::bmp(event);
    if (!delivered || delivered->isEmpty()) return;
    auto copy = ImagesLoader::getImage(path);
    const double width = bg_mc ? bg_mc->width() : touchWidth();
    auto scaled = copy ? Gallery::resizeImage(nullptr, width, copy.get()) : nullptr;
    if (!scaled) return;
    // The record is shared, so its other holders get the scaled picture too.
    if (record_) record_->image = scaled;
    setInfo(record_, scaled);
}
