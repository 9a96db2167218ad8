// The near-me page's list: rows of the category answer under the tab bar, their pictures loaded
// as they come into view, and the page's layout.
#include <algorithm>
#include <cmath>

#include "main/lx/MapLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/pixels/PixelData.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"
#include "ui/ImagesLoader.h"
#include "ui/Spinner.h"

namespace {

// Gives 0 without a bar or its background, so the list then starts right below the map area.
double bgHeightOf(const std::shared_ptr<BMTabs>& tabs) {
    if (!tabs) return 0;
    // In the bar's own units, which are content units.
    auto bg = platform::findChild(*tabs, "bg_mc");
    return bg ? bg->height() : 0;
}

}  // namespace

// The map area is measured in page units, so its bottom edge is divided by its own scale to reach
// content units. With y 0, a shown height of 600 and scale 2 it ends at 300; a bar background of
// 50 puts the first row at 350. The tiny floor keeps a zero scale from dividing.
double MapLX::listTop() const {
    const double backBottom =
        back_mc ? (back_mc->y() + back_mc->height()) / std::max(1e-9, back_mc->scaleY()) : 0;
    return backBottom + bgHeightOf(tabs_mc);
}

// A picture that arrives after this finds no waiting row in imgLoaded and stays with the loader.
void MapLX::removeImages() {
    for (const auto& row : images_)
        if (row.mc && row.mc->parent()) row.mc->parent()->removeChild(*row.mc);
    images_.clear();
}

// Adds rows without clearing older ones, so the caller runs removeImages first. Without the row
// symbol in the design the list stays empty.
void MapLX::buildRows(const std::vector<MapCategoryAnswer::Record>& records) {
    auto& library = platform::DesignLibrary::instance();
    if (!library.hasSymbol("mapPoint")) return;
    double top = listTop();
    for (const auto& record : records) {
        auto mc = library.build("mapPoint");
        if (!mc) continue;
        // The row keeps the whole upper-case title; only the text put into the field is cut to a
        // single line.
        Row row{mc,
                {record.id, platform::text::TextCase::upper(record.title), record.address,
                 record.distance, record.image}};
        mc->setX(0);
        mc->setY(top);
        // Rows are stacked by their own heights: from 350 with rows 80 high they stand at 350, 430
        // and 510.
        top += DY + mc->height();
        if (auto over = platform::findChild(*mc, "over_mc")) over->setAlpha(0);
        auto img = platform::findChild(*mc, "img");
        auto mask = platform::findChild(*mc, "mask_mc");
        if (img && mask) img->setMask(mask);
        if (auto title = platform::child<platform::TextField>(*mc, "title_txt"))
            title->setText(BMUtils::cutSingleLine(*title, row.data.title));
        if (auto address = platform::child<platform::TextField>(*mc, "address_txt"))
            address->setText(BMUtils::cutSingleLine(*address, row.data.address));
        // A distance of "1.5" is shown as "1.5 MILES".
        if (auto distance = platform::child<platform::TextField>(*mc, "distance_txt"))
            distance->setText(
                platform::Url::replaceFirst(DISTANCE_LABEL, "[distance]", row.data.distance));
        // The spinner runs from the start, also in rows whose picture is not asked for until they
        // scroll into view.
        showSpinnerPart(platform::findChild(*mc, "preloader_mc"), true);
        points_mc->addChild(mc);
        images_.push_back(std::move(row));
    }
}

void MapLX::checkPoints() {
    // The mask exists only after init; rows built earlier wait for the next check.
    if (!listMask_ || images_.empty()) return;
    // Both the mask and the rows are measured in this page's coordinates, so their edges can be
    // compared directly.
    const platform::Rect area = listMask_->getBounds(*this);
    std::vector<std::string> wanted;
    for (auto& row : images_) {
        if (row.started || !row.mc) continue;
        const platform::Rect bounds = row.mc->getBounds(*this);
        // Touching an edge is not being in view: for an area from 400 to 800, a row from 320 to
        // 400 is passed over and one from 390 to 470 is taken.
        if (bounds.bottom() <= area.top() || bounds.top() >= area.bottom()) continue;
        row.started = true;
        wanted.push_back(row.data.src);
    }
    // Asked after the marking: a picture already held is announced inside the call.
    for (const auto& src : wanted)
        ImagesLoader::loadImage(src);
}

// Works in two passes, because the number of rows waiting for the picture decides how it is taken
// from the loader. A path that no row waits for is left alone, as it may belong to another user of
// the loader.
void MapLX::imgLoaded(const std::string& path) {
    int waiting = 0;
    for (const auto& row : images_)
        if (!row.finished && row.data.src == path) ++waiting;
    if (waiting == 0) return;
    for (auto& row : images_) {
        if (row.finished || row.data.src != path) continue;
        // Rows sharing a path are all filled at once, even those still out of view; setting
        // `started` keeps checkPoints from asking for them later.
        row.started = row.finished = true;
        if (auto spinner = platform::findChild(*row.mc, "preloader_mc")) {
            showSpinnerPart(spinner, false);
            if (spinner->parent()) spinner->parent()->removeChild(*spinner);
        }
        // A single row takes the loader's picture itself. Several rows get a copy each, since
        // removing it for the first would leave none for the others, and the held one is removed
        // after the loop.
        auto picture = ImagesLoader::getImage(
            path, waiting == 1 ? ImagesLoader::Take::Remove : ImagesLoader::Take::Copy);
        if (picture) placePicture(row, picture);
    }
    if (waiting > 1) ImagesLoader::getImage(path, ImagesLoader::Take::Remove);
}

void MapLX::placePicture(Row& row, const std::shared_ptr<platform::Bitmap>& picture) {
    auto holder = platform::child<platform::Container>(*row.mc, "img");
    auto mask = platform::findChild(*row.mc, "mask_mc");
    const auto& source = picture->pixelData();
    // An empty picture has to stop here, because its width and height are divisors below.
    if (!holder || !mask || !source || source->isEmpty()) return;
    const double maskWidth = mask->width();
    const double maskHeight = mask->height();
    // The picture covers the mask and the excess is cut. For a 100 by 100 mask, a 400 by 200
    // picture first gets scale 0.25, which is only 50 high, so the scale becomes 0.5 and the right
    // half of the 200 by 100 result is lost.
    double scale = maskWidth / source->width();
    if (source->height() * scale < maskHeight) scale = maskHeight / source->height();
    // Drawn once, smoothed, at the size shown and cut from the top-left corner.
    auto cut = platform::PixelData::create(static_cast<int>(std::ceil(maskWidth)),
                                           static_cast<int>(std::ceil(maskHeight)),
                                           platform::Transparency::Opaque, 0xFFFFFFFF);
    platform::PixelData::DrawOptions options;
    options.matrix = {scale, 0, 0, scale, 0, 0};
    options.smoothing = platform::Smoothing::On;
    cut->draw(*source, options);
    holder->addChild(std::make_shared<platform::Bitmap>(cut, platform::Smoothing::On));
}

// Lays the page out from top to bottom, each part placed from the one above: map area, tab bar,
// then the list's mask. It can run again for a new size.
void MapLX::init(double width, double height, double visibleHeight, double scale) {
    Map::init(width, height, visibleHeight, scale);
    double tabsTop = 0;
    if (back_mc) {
        // Dividing by the present scale gives back the design width, so a second layout does not
        // build on the first: 1280 shown at scale 2 is 640 again.
        const double designWidth = back_mc->width() / std::max(1e-9, back_mc->scaleX());
        const double backScale = width / std::max(1.0, designWidth);
        // Kept from the first layout only, since later the y is already scaled: a design y of 44
        // at scale 2 gives 88 each time, not 176 on the second run.
        if (!backDesignY_) backDesignY_ = back_mc->y();
        back_mc->setScaleX(backScale);
        back_mc->setScaleY(backScale);
        back_mc->setY(*backDesignY_ * scale);
        tabsTop = back_mc->y() + back_mc->height();
    }
    if (tabs_mc) {
        tabs_mc->setY(tabsTop);
        tabs_mc->setX(0);
    }
    // The bar's background is measured in content units, while the mask is drawn in page units.
    const double bgHeight = bgHeightOf(tabs_mc) * scale;
    if (!listMask_) listMask_ = std::make_shared<platform::Shape>();
    listMask_->clear();
    listMask_->beginFill(0x000000, 1);
    listMask_->drawRect(0, tabsTop + bgHeight, width,
                        std::max(0.0, visibleHeight - tabsTop - bgHeight));
    listMask_->endFill();
    points_mc->setMask(listMask_);
    addChild(hit_mc);
    // Added after the hit area, so that the bar stands above it.
    if (tabs_mc) addChild(tabs_mc);
    if (nomap_mc && back_mc) {
        nomap_mc->setScaleX(scale);
        nomap_mc->setScaleY(scale);
        nomap_mc->setX(back_mc->x() + back_mc->width() / 2);
        nomap_mc->setY(back_mc->y() + back_mc->height() / 2);
    }
    // Taken once the map area has its final scale and place; without that part the map gets the
    // upper half of the visible height.
    mapLayout =
        back_mc ? platform::Rect{back_mc->x(), back_mc->y(), back_mc->width(), back_mc->height()}
                : platform::Rect{0, 0, width, visibleHeight / 2};
}
