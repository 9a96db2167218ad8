// The world map's layout, its tiles and the tile showing of every move.
#include "main/WorldMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/pixels/PixelRect.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"

using platform::Bitmap;
using platform::PixelData;

// One tiling order, shared by the map and a picture worker. The worker alone writes source and
// tiles until it sets done; the frame loop reads tiles only after it has seen done. Both sides
// hold it by shared pointer, so either may let go first.
struct WorldMap::TileJob {
    std::shared_ptr<PixelData> source;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<std::shared_ptr<PixelData>> tiles;
    std::atomic<bool> done{false};
};

namespace {

// Used both as the child name looked for in the map and as the library symbol.
constexpr const char* PICTURE_SYMBOL = "worldMapBmd";

// An empty picture or a size of zero gives an empty picture, not null, so that callers can test
// isEmpty at once.
std::shared_ptr<PixelData> scaledPicture(const PixelData& picture, int width, int height) {
    if (picture.isEmpty() || width <= 0 || height <= 0) return PixelData::create(0, 0);
    return platform::resample(picture, width, height);
}

// Cuts the fraction, never below 0. The tiny addend keeps rounding noise from costing a pixel: 100
// times 1.15 comes out just under 115 in floating point and would otherwise be cut to 114.
int cutSize(double size, double factor) {
    return std::max(0, static_cast<int>(std::floor(size * factor + 1e-9)));
}

// Under a virtual clock (tests, headless runs) the frame after layout waits for the tiles, so
// that runs repeat exactly; under the real clock it never waits.
bool waitsForWork() {
    return dynamic_cast<platform::RealClock*>(&platform::FrameLoop::instance().clock()) == nullptr;
}

// Clears first, so that a repeated layout replaces the old rectangle instead of adding to it.
// Negative sizes become 0, as when two borders of 26 meet a view 50 wide.
void paintRect(platform::Shape& shape, std::uint32_t rgb, double alpha, double x, double y,
               double width, double height) {
    shape.clear();
    shape.beginFill(rgb, alpha);
    shape.drawRect(x, y, std::max(0.0, width), std::max(0.0, height));
    shape.endFill();
}

}  // namespace

// The order of the child list is the stacking order, with the touch area last and so on top. Tiles
// and pins take no touches themselves; presses are heard on hit_ alone. The empty legend keeps
// legend_mc non-null when the design brings none.
WorldMap::WorldMap()
    : background_(std::make_shared<platform::Shape>()),
      tiles_(std::make_shared<platform::Container>()),
      pinsLayer_(std::make_shared<platform::Container>()),
      tilesMask_(std::make_shared<platform::Shape>()),
      pinsMask_(std::make_shared<platform::Shape>()),
      hit_(std::make_shared<platform::Shape>()) {
    background_->setName("bg_mc");
    tiles_->setName("tiles_mc");
    pinsLayer_->setName("pins_mc");
    hit_->setName("hit_mc");
    pinsLayer_->setTouchable(false);
    pinsLayer_->setChildrenTouchable(false);
    tiles_->setTouchable(false);
    tiles_->setChildrenTouchable(false);
    legend_mc = std::make_shared<platform::Container>();
    legend_mc->setVisible(false);
    for (const auto& layer : std::vector<std::shared_ptr<platform::DisplayObject>>{
             background_, tiles_, pinsLayer_, tilesMask_, pinsMask_, legend_mc, hit_})
        addChild(layer);
}

// The poll's callback captures this, so it has to go before the map does. The destructor does not
// wait for a running tile job: the worker holds its own reference and never touches the map.
WorldMap::~WorldMap() {
    stopMap();
    if (tileJob_) tileJob_.reset();
    if (tilePoll_) platform::FrameLoop::instance().removeEnterFrame(tilePoll_);
    if (loader_) clearPinLoader(*loader_);
}

void WorldMap::onDesignBuilt() {
    if (auto designed = platform::findChild(*this, "legend_mc")) {
        removeChild(*legend_mc);
        legend_mc = designed;
    }
    legend_mc->setVisible(false);
    // The legend's sample pins show the three looks.
    const char* samples[] = {"all_mc", "none_mc", "some_mc"};
    // Frame numbers equal Pin::state: all_mc stops at 1, none_mc at 2, some_mc at 3.
    for (int state = 1; state <= 3; ++state)
        if (auto sample = platform::child<platform::Clip>(*legend_mc, samples[state - 1]))
            sample->gotoAndStop(state);
    // The design's parts go under the map's own layers; the legend sits under the touch area.
    for (const auto& layer : std::vector<std::shared_ptr<platform::DisplayObject>>{
             background_, tiles_, pinsLayer_, tilesMask_, pinsMask_, legend_mc, hit_}) {
        removeChild(*layer);
        addChild(layer);
    }
}

// The page switches without a transition, so the time until it is done is the delay itself.
double WorldMap::showMe(double delay) {
    setPageVisibleAfter(true, delay);
    return delay;
}

double WorldMap::hideMe(double delay) {
    setPageVisibleAfter(false, delay);
    return delay;
}

// Sizes and scales are set first, then the tiling, then the jump to the start position, because
// the wrap in _eFr reads the view size and the scaled picture size. The tiles usually arrive
// later; until then the jump only positions the layers, and takeTiles renders again.
void WorldMap::init(double width, double height, double visibleHeight, double scale,
                    double mapScale) {
    givenScale_ = scale;
    screenScale_ = scale;
    // A given map scale that is too small is raised and the screen scale stays as passed; in the
    // other cases the screen scale is the one raised. With MIN_SCALE 1.3, a scale of 1 and
    // mapScale -1, the picture is scaled by 1.3.
    if (mapScale > -1 && mapScale < MIN_SCALE)
        mapScale = MIN_SCALE;
    else if (screenScale_ < MIN_SCALE)
        screenScale_ = MIN_SCALE;
    viewW_ = width;
    viewH_ = visibleHeight;

    const double border = HIT_BORDER * scale;
    // Painted with alpha 0, so it is unseen. At scale 1.3 the border is 26, which leaves 948 of a
    // width of 1000.
    paintRect(*hit_, 0xFFFFFF, 0, border, border, width - 2 * border, visibleHeight - 2 * border);
    paintRect(*background_, 0xFFFFFF, 1, 0, 0, width, height);
    paintRect(*tilesMask_, 0xFFFFFF, 1, 0, 0, width, visibleHeight);
    paintRect(*pinsMask_, 0xFFFFFF, 1, 0, 0, width, visibleHeight);

    pinsLayer_->setScaleX(screenScale_);
    pinsLayer_->setScaleY(screenScale_);
    // The legend follows the scale as passed, even where the map's own was raised.
    legend_mc->setScaleX(scale);
    legend_mc->setScaleY(scale);
    legend_mc->setX(width / 2);
    legend_mc->setVisible(true);

    std::shared_ptr<PixelData> picture = worldPicture();
    mapW_ = picture ? picture->width() : 0;
    mapH_ = picture ? picture->height() : 0;
    double factor = screenScale_;
    // For -2, a picture 800 high in a view of 1200 gets 1.5; in a view of 600 the ratio 0.75 is
    // held at 1. A missing picture has height 0 and must not be divided by.
    if (mapScale == -2)
        factor = mapH_ > 0 ? std::max(1.0, visibleHeight / mapH_) : 1;
    else if (mapScale != -1)
        factor = mapScale;
    startTiling(picture, factor);

    tiles_->setMask(tilesMask_);
    pinsLayer_->setMask(pinsMask_);
    turnOnScroll();
    _eFr(false, START_X, START_Y);
}

// Looks for a child of the map first and then builds the library symbol; null if neither yields a
// bitmap. The holder is taken off the display because only its pixels are wanted. In a container,
// the first direct child that is a bitmap counts.
std::shared_ptr<PixelData> WorldMap::worldPicture() {
    std::shared_ptr<platform::DisplayObject> holder = platform::findChild(*this, PICTURE_SYMBOL);
    auto& library = platform::DesignLibrary::instance();
    if (!holder && library.hasSymbol(PICTURE_SYMBOL)) holder = library.build(PICTURE_SYMBOL);
    if (!holder) return nullptr;
    if (holder->parent()) holder->parent()->removeChild(*holder);
    if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(holder)) return bitmap->pixelData();
    if (auto container = std::dynamic_pointer_cast<platform::Container>(holder)) {
        for (const auto& part : container->children())
            if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(part)) return bitmap->pixelData();
    }
    return nullptr;
}

// Rounds through cutSize as startTiling does, so both reach the same size for the same factor.
std::shared_ptr<PixelData> WorldMap::resizeImage(const PixelData& picture, double factor) const {
    return scaledPicture(picture, cutSize(picture.width(), factor),
                         cutSize(picture.height(), factor));
}

void WorldMap::startTiling(const std::shared_ptr<PixelData>& picture, double factor) {
    // The old tiles leave the display before the grid drops them. shown_ holds raw pointers into
    // the grid, so it must be cleared together with it, or the next render would use bitmaps that
    // are gone.
    for (auto& column : grid_)
        for (auto& tile : column)
            if (tile && tile->parent()) tile->parent()->removeChild(*tile);
    grid_ = {};
    shown_.clear();
    tilesReady_ = false;
    scaledW_ = picture ? cutSize(picture->width(), factor) : 0;
    scaledH_ = picture ? cutSize(picture->height(), factor) : 0;
    // Whole-number division: a scaled width of 2600 gives tiles of 260. A side under 10 pixels
    // gives 0, and nothing is cut.
    tileW_ = scaledW_ / COLS;
    tileH_ = scaledH_ / ROWS;
    if (!picture || picture->isEmpty() || tileW_ <= 0 || tileH_ <= 0) return;

    auto job = std::make_shared<TileJob>();
    job->source = picture;
    job->width = scaledW_;
    job->height = scaledH_;
    job->tileWidth = tileW_;
    job->tileHeight = tileH_;
    // This replaces a job still running from an earlier layout. That worker finishes on its own
    // reference, and its tiles are never taken.
    tileJob_ = job;
    // Captures the job and not this, since the map may be destroyed while the worker runs.
    platform::WorkerPool::pictures().post([job] {
        std::shared_ptr<PixelData> scaled = scaledPicture(*job->source, job->width, job->height);
        // Lets go of the source as soon as it is scaled, before the tiles take their memory.
        job->source.reset();
        if (!scaled->isEmpty()) {
            // Row by row, and within a row column by column.
            for (int row = 0; row < ROWS; ++row)
                for (int column = 0; column < COLS; ++column) {
                    // Each tile owns a copy of its pixels. With tiles of 260 by 130, column 3 of
                    // row 2 is copied from 780, 260.
                    auto tile = PixelData::create(job->tileWidth, job->tileHeight,
                                                  platform::Transparency::Opaque, 0xFFFFFFFF);
                    tile->copyPixels(
                        *scaled,
                        platform::PixelRect{column * job->tileWidth, row * job->tileHeight,
                                            job->tileWidth, job->tileHeight},
                        0, 0);
                    job->tiles.push_back(std::move(tile));
                }
        }
        // Release pairs with the acquire in takeTiles and makes the finished tiles visible to that
        // thread. It is also set when scaling gave nothing, so that a waiting frame cannot hang.
        job->done.store(true, std::memory_order_release);
        job->done.notify_all();
    });
    // One poll serves whichever job is current, so a second layout during tiling adds no other.
    if (!tilePoll_)
        tilePoll_ = platform::FrameLoop::instance().addEnterFrame([this] { takeTiles(); },
                                                                  platform::FrameLoop::Phase::Pump);
}

// Runs every frame until the job is done, then removes its own listener. The final render puts the
// tiles on screen without waiting for a move.
void WorldMap::takeTiles() {
    if (!tileJob_) return;
    if (!tileJob_->done.load(std::memory_order_acquire)) {
        if (!waitsForWork()) return;
        tileJob_->done.wait(false, std::memory_order_acquire);
    }
    std::shared_ptr<TileJob> job = std::move(tileJob_);
    platform::FrameLoop::instance().removeEnterFrame(tilePoll_);
    tilePoll_ = 0;
    makeGrid(std::move(job->tiles));
    render();
}

void WorldMap::makeGrid(std::vector<std::shared_ptr<PixelData>> tiles) {
    // A failed scaling delivers no tiles; the grid then stays empty and tilesReady_ false, and
    // render only moves the layers.
    if (tiles.size() != static_cast<std::size_t>(COLS * ROWS)) return;
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLS; ++column) {
            // The list runs by rows while the grid is indexed column first: entry 23 is row 2,
            // column 3.
            auto tile = std::make_shared<Bitmap>(std::move(tiles[row * COLS + column]),
                                                 platform::Smoothing::On);
            tile->setX(column * tileW_);
            tile->setY(row * tileH_);
            grid_[column][row] = std::move(tile);
        }
    tilesReady_ = true;
}

// Takes a tile's top left corner in view coordinates. A tile 260 wide at x -260 still counts.
bool WorldMap::meetsView(double x, double y) const {
    return x <= viewW_ && x + tileW_ >= 0 && y <= viewH_ && y + tileH_ >= 0;
}

// Each tile is a single bitmap, so showing it in a neighbouring copy moves it there. With mapX_
// 100 and tiles of 260, column 9 of the left copy lies at -160 in the view and is set to -260 in
// the layer.
void WorldMap::showTile(int column, int row, double x, double y, std::vector<Bitmap*>& shown) {
    const std::shared_ptr<Bitmap>& tile = grid_[column][row];
    if (!tile) return;
    // Placed in the tiles layer, which sits at the map position.
    tile->setX(x - mapX_);
    tile->setY(y - mapY_);
    if (tile->parent() != tiles_.get()) tiles_->addChild(tile);
    shown.push_back(tile.get());
}

// The wrap in _eFr keeps the picture's right and bottom edges at or past the view's, so only the
// copies to the left, above and above-left are drawn besides the main one. The layers move even
// before the tiles are ready, so that the pins follow at once.
void WorldMap::render() {
    tiles_->setX(mapX_);
    tiles_->setY(mapY_);
    pinsLayer_->setX(mapX_);
    pinsLayer_->setY(mapY_);
    if (!tilesReady_) return;
    std::vector<Bitmap*> shown;
    const double copyW = COLS * static_cast<double>(tileW_);
    const double copyH = ROWS * static_cast<double>(tileH_);
    const int maxSteps = COLS * ROWS;

    // The main copy, from its top row down to the first row below the view.
    int steps = 0;
    for (int row = 0; row < ROWS && steps < maxSteps; ++row) {
        const double top = mapY_ + row * tileH_;
        // With mapY_ -70, tiles 130 high and a view of 700, row 5 starts at 580 and is drawn; row
        // 6 starts at 710 and ends the pass.
        if (top > viewH_) break;
        for (int column = 0; column < COLS && steps < maxSteps; ++column, ++steps) {
            const double left = mapX_ + column * tileW_;
            if (meetsView(left, top)) showTile(column, row, left, top, shown);
        }
    }
    // The copy above, from its bottom row up to the first row wholly above the view.
    steps = 0;
    for (int row = ROWS - 1; row >= 0 && steps < maxSteps; --row) {
        const double top = mapY_ - copyH + row * tileH_;
        // With mapY_ 100 and a copy 1300 high, row 9 spans -30 to 100 and is drawn; row 8 ends at
        // -30 and stops the pass.
        if (top + tileH_ < 0) break;
        for (int column = 0; column < COLS && steps < maxSteps; ++column, ++steps) {
            const double left = mapX_ + column * tileW_;
            if (meetsView(left, top)) showTile(column, row, left, top, shown);
        }
    }
    // The copy above-left, bottom row first and right to left within a row.
    steps = 0;
    bool ended = false;
    for (int row = ROWS - 1; row >= 0 && !ended && steps < maxSteps; --row) {
        const double top = mapY_ - copyH + row * tileH_;
        for (int column = COLS - 1; column >= 0 && steps < maxSteps; --column, ++steps) {
            const double left = mapX_ - copyW + column * tileW_;
            if (top + tileH_ < 0) {
                // The break leaves only the inner loop, so the flag ends the outer one: every
                // higher row is out of view too.
                ended = true;
                break;
            }
            // Ends just this row, as its remaining tiles lie further left; the next row up may
            // still be in view.
            if (left + tileW_ < 0) break;
            if (meetsView(left, top)) showTile(column, row, left, top, shown);
        }
    }
    // The copy to the left, from its last column leftward to the first one wholly left of it.
    steps = 0;
    for (int column = COLS - 1; column >= 0 && steps < maxSteps; --column) {
        const double left = mapX_ - copyW + column * tileW_;
        if (left + tileW_ < 0) break;
        for (int row = 0; row < ROWS && steps < maxSteps; ++row, ++steps) {
            const double top = mapY_ + row * tileH_;
            if (meetsView(left, top)) showTile(column, row, left, top, shown);
        }
    }

    // Tiles that stay in view keep their place in the layer from frame to frame; just those that
    // dropped out are removed.
    for (Bitmap* before : shown_)
        if (std::find(shown.begin(), shown.end(), before) == shown.end())
            tiles_->removeChild(*before);
    shown_ = std::move(shown);
}

// Reads the layer's real children rather than shown_, column by column, and adds the layer's
// position back to what showTile subtracted.
std::vector<WorldMap::ShownTile> WorldMap::shownTiles() const {
    std::vector<ShownTile> tiles;
    for (int column = 0; column < COLS; ++column)
        for (int row = 0; row < ROWS; ++row) {
            const auto& tile = grid_[column][row];
            if (tile && tile->parent() == tiles_.get())
                tiles.push_back({column, row, tiles_->x() + tile->x(), tiles_->y() + tile->y()});
        }
    return tiles;
}
