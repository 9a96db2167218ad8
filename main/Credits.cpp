/*
 * Builds one row for each non-null record and fills in the pictures through the shared image
 * loader. request asks for a path, the loader's notice arrives in imgLoaded, which serves the rows
 * with that path and lets loadNextImage ask for the next one. A row's path is also its state: it
 * is emptied once the picture has been placed. monuments and records_ grow together, so an index
 * means the same entry in both, and loadingCounter_ walks along the rows.
 */
#include "main/Credits.h"

#include "main/MonumentRecord.h"
#include "main/Records.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Clip.h"
#include "platform/text/TextCase.h"
#include "ui/ImagesLoader.h"

using platform::DisplayObject;

namespace {

void setText(DisplayObject& row, const char* path, const std::string& text) {
    if (auto field = platform::child<platform::TextField>(row, path))
        field->setText(platform::text::TextCase::upper(text));
}

// A sign with fewer frames than the state asks for stays on its present frame, so a pin with one
// frame ignores NOT_FOUND.
void showSign(DisplayObject& row, int state) {
    if (auto pin = platform::child<platform::Clip>(row, "pin_mc"))
        if (pin->totalFrames() >= state) pin->gotoAndStop(state);
}

// A monument's own credits win unless they are empty. The answer refers into the record and is
// valid only as long as the record lives.
const std::string& creditsOf(const ShownRecord& record) {
    const auto* monument = dynamic_cast<const MonumentRecord*>(&record);
    return monument && !monument->credits.empty() ? monument->credits : record.info.credits;
}

}  // namespace

Credits::Credits() {
    // The listener captures this and sits with the static loader, so the destructor has to remove
    // it. Notices are matched by path, as they need not belong to this list.
    cacheListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& event) { imgLoaded(event); });
}

Credits::~Credits() {
    ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, cacheListener_);
}

void Credits::onDesignBuilt() {
    Gallery::onDesignBuilt();
    list_mc = platform::child<platform::Container>(*this, "list_mc");
    // A design without list_mc gets an empty container, so the other methods can use list_mc
    // without a null check.
    if (!list_mc) {
        list_mc = std::make_shared<platform::Container>();
        list_mc->setName("list_mc");
    }
    points_mc->addChild(list_mc);
}

void Credits::init(double width, double height, double visibleHeight, double scale) {
    Gallery::init(width, height, visibleHeight, scale);
    setVisible(true);
    list_mc->setScaleX(scale);
    list_mc->setScaleY(scale);
}

void Credits::paused(bool on) {
    _paused = on;
    // A notice that came during the pause set _gotNextRequest but started no new request, so the
    // chain resumes here. If a request is still open, its own notice carries the chain on.
    if (!on && _gotNextRequest) loadNextImage();
}

void Credits::clear() {
    Gallery::clear();
    for (const auto& row : monuments)
        if (row->parent()) row->parent()->removeChild(*row);
    monuments.clear();
    records_.clear();
    resetScroll();
}

void Credits::findPin(int id) {
    for (const auto& row : monuments) {
        if (!row->record || Records::numericId(row->record->id) != id) continue;
        showSign(*row, FOUND);
        return;
    }
}

void Credits::initCredits(const std::vector<std::shared_ptr<ShownRecord>>& records,
                          const std::optional<std::vector<bool>>& found, bool loadAll) {
    clear();
    loadingCounter_ = 0;
    double y = 0;
    for (std::size_t at = 0; at < records.size(); ++at) {
        const auto& record = records[at];
        if (!record) continue;
        auto row = std::make_shared<GalleryPoint>();
        // The symbol's parts become the row's own, so that code finds them by name on the row.
        auto look = platform::DesignLibrary::instance().build<platform::Container>(pointClass_);
        if (look) {
            // Works on a copy of the child list, because adding a part to the row takes it away
            // from look while the loop runs.
            const auto parts = look->children();
            for (const auto& part : parts)
                row->addChild(part);
        }
        row->setY(y);
        auto bg = platform::findChild(*row, "bg_mc");
        y += (bg ? bg->height() : row->height()) + DY;
        setText(*row, "name_mc/txt_txt", record->info.name);
        // Flags go by position in records, counting null entries: for records A, null, C the third
        // flag belongs to C, although C is the second row. A list of flags that is too short
        // leaves the rest not found.
        const bool isFound = found && at < found->size() && (*found)[at];
        showSign(*row, isFound ? FOUND : NOT_FOUND);
        setText(*row, "photo_mc/txt_txt", creditsOf(*record));
        row->path = record->info.imagePath;
        row->record = record;
        records_.push_back(record);
        monuments.push_back(row);
        list_mc->addChild(row);
    }
    // Asked after every row is in, since the cache answers a picture it holds within the call.
    for (std::size_t at = 0; at < monuments.size(); ++at)
        if (!monuments[at]->path.empty() && (at == 0 || loadAll)) request(*monuments[at]);
    // A first row with nothing to fetch would leave the chain waiting for a notice that never
    // comes: it moves on to the first row that has a picture to fetch.
    if (!loadAll && !monuments.empty() && monuments.front()->path.empty()) loadNextImage();
    _isEmpty = monuments.empty();
    resetScroll();
}

void Credits::initCredits(const std::vector<std::shared_ptr<MonumentRecord>>& records,
                          const std::optional<std::vector<bool>>& found, bool loadAll) {
    initCredits(std::vector<std::shared_ptr<ShownRecord>>(records.begin(), records.end()), found,
                loadAll);
}

void Credits::request(GalleryPoint& row) {
    // Cleared before the call, since the loader may answer within it: imgLoaded then sets the
    // flag, and clearing it afterwards would lose that answer.
    _gotNextRequest = false;
    ImagesLoader::loadImage(row.path);
}

void Credits::imgLoaded(platform::Event& event) {
    // Set for failed notices too; they also reach loadNextImage below, so one picture that doesn't
    // arrive does not hold up the rows after it.
    _gotNextRequest = true;
    const std::string path = ImagesLoaderEvent::path(event);
    auto delivered = ImagesLoaderEvent::bmp(event);
    const bool arrived = !path.empty() && delivered && !delivered->isEmpty();
    // A copy of the rows: showing a picture never changes the list, but a listener might.
    const auto rows = monuments;
    // The loop does not stop at the first match, because several rows can share a path. Rows
    // served earlier have an empty path and no longer match.
    for (const auto& row : rows) {
        if (!arrived || row->path != path) continue;
        if (auto copy = ImagesLoader::getImage(path)) showPicture(*row, *copy);
    }
    loadNextImage();
}

void Credits::showPicture(GalleryPoint& row, const platform::Bitmap& picture) {
    auto bg = platform::findChild(row, "bg_mc");
    const double width = bg ? bg->width() : row.width();
    const double height = bg ? bg->height() : row.height();
    auto source = std::make_shared<platform::Bitmap>(picture.pixelData(), picture.smoothing());
    auto scaled = resizeImage(nullptr, width, source.get());
    if (!scaled) return;
    // Cutting to the row's own box keeps a tall picture from running into the next row.
    auto cut = cutBitmap(*scaled, width, height, platform::Rect{0, 0, width, height});
    if (auto holder = platform::child<platform::Container>(row, "img_mc")) {
        holder->removeChildren();
        if (cut) holder->addChild(cut);
    }
    // From here on both imgLoaded and loadNextImage pass this row over.
    row.path.clear();
    // An image the record already has is kept. The new one is made from the full source, not from
    // the row's cut, and in scaled size: a row 300 wide in a list at scale 2 stores an image 600
    // wide.
    if (row.record && !row.record->image)
        row.record->image = resizeImage(nullptr, row.width() * list_mc->scaleX(), source.get());
}

void Credits::loadNextImage() {
    // Returns before the counter moves, so a pause skips no row.
    if (_paused) return;
    // Rows without a picture to fetch are passed over: waiting on them for the next notice would
    // stall the chain, and the rows after them would never get their pictures.
    while (true) {
        // Raised before use, because initCredits has dealt with row 0 itself: the first call after
        // it looks at row 1.
        ++loadingCounter_;
        if (loadingCounter_ < 0 || static_cast<std::size_t>(loadingCounter_) >= monuments.size())
            return;
        GalleryPoint& row = *monuments[static_cast<std::size_t>(loadingCounter_)];
        if (!row.path.empty()) {
            request(row);
            return;
        }
    }
}
