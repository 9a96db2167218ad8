/*
 * Builds the scrolling list of photo rows and reports touches on them as events. addPoint
 * registers a record at once, but its row is made by _addPoint only when the picture is at hand,
 * so monuments can be shorter than points and in another order. sortPoints then stacks the rows in
 * the order of points. A press and a release without scrolling both go through selectAt, which
 * sends different event types for the two.
 */
#include "main/Gallery.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "main/BMEvent.h"
#include "main/Records.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"
#include "ui/ImagesLoader.h"

using platform::Bitmap;

Gallery::Gallery() {
    setVisible(false);
    cacheListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& event) { imgLoaded(event); });
}

// The image cache is static and its listener captures this, so it must be removed before the
// gallery goes. A decodePoll_ of 0 means that no frame listener is registered.
Gallery::~Gallery() {
    ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, cacheListener_);
    if (decodePoll_) platform::FrameLoop::instance().removeEnterFrame(decodePoll_);
    for (const auto& record : points)
        if (record->enc) record->enc->cancel();
}

void Gallery::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    empty_mc = platform::findChild(*this, "empty_mc");
    loading_mc = platform::findChild(*this, "loading_mc");
    // The signs lie above the content and take no touches.
    for (const auto& sign : {empty_mc, loading_mc}) {
        if (!sign) continue;
        sign->setTouchable(false);
        sign->setChildrenTouchable(false);
        addChild(sign);
    }
    show(empty_mc, true);
    show(loading_mc, false);
}

void Gallery::show(const std::shared_ptr<platform::DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

void Gallery::placeSign(platform::DisplayObject& sign, double scale, double visibleHeight) {
    sign.setScaleX(scale);
    sign.setScaleY(scale);
    sign.setX((bg_mc ? bg_mc->width() : 0) / 2);
    sign.setY(visibleHeight / 2);
}

void Gallery::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    for (const auto& sign : {empty_mc, loading_mc})
        if (sign) placeSign(*sign, scale, visibleHeight);
    setVisible(true);
}

void Gallery::addPoint(const std::shared_ptr<PhotoRecord>& record) {
    if (!record) return;
    // Ids are compared as text, so 7 and "7" name the same record. The caller's record is changed
    // even when it is not kept.
    record->id = platform::JsonValue(Records::idText(record->id));
    // Records given before the page is inited are not stored, so init has to come first.
    if (!inited) return;
    const std::string id = record->id.asString();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        // A repeated id adds no row; the event carries the record stored first, not the one just
        // passed in.
        if (record->needToDispatch) dispatchImageLoaded(foundImageByID(id));
        return;
    }
    if (points.empty()) show(loading_mc, true);
    // Registered before the picture is fetched, so a repeat that arrives meanwhile is already seen
    // as a duplicate.
    ids.push_back(id);
    points.push_back(record);
    show(empty_mc, false);
    _isEmpty = false;
    // A path wins even when the record has an image too. Without a path, a missing image is
    // decoded, and one already there is resized to the page width and shown at once.
    if (!record->imagePath.empty()) {
        ImagesLoader::loadImage(record->imagePath);
    } else if (!record->image) {
        startDecoding(record);
    } else {
        record->image = resizeImage(nullptr, touchWidth(), record->image.get());
        _addPoint(record);
    }
}

std::shared_ptr<PhotoRecord> Gallery::foundImageByID(const std::string& id) const {
    for (const auto& record : points)
        if (record->id.asString() == id) return record;
    return nullptr;
}

bool Gallery::selectPointByID(const platform::JsonValue& id) {
    auto record = foundImageByID(Records::idText(id));
    if (!record) return false;
    BMParams params;
    // The cast gives "obj" the same pointer type that selectAt sends, so listeners can read both
    // alike.
    params.setAny("obj", std::static_pointer_cast<ShownRecord>(record));
    if (record->image) params.setAny("bmp", cloneBitmap(*record->image));
    BMEvent event(BMEvent::POINTS_SELECT, params);
    dispatchEvent(event);
    return true;
}

std::shared_ptr<PhotoRecord> Gallery::randomPoint() const {
    if (points.empty()) return nullptr;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // Scales the draw to the last index and rounds: with three records 0.2 gives 0, 0.5 gives 1
    // and 0.9 gives 2.
    const auto at = static_cast<std::size_t>(
        std::lround(static_cast<double>(points.size() - 1) * uniform(generator)));
    return points[std::min(at, points.size() - 1)];
}

std::string Gallery::cutText(platform::TextField& field, const std::string& text) {
    // The width is read before the text changes, as setting text may resize a field.
    const double room = field.width();
    field.setText(text);
    if (field.textWidth() <= room) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // Whole UTF-8 characters go.
        std::size_t end = cut.size() - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. For "É" (C3 89) end steps back
        // from 89 to C3, and both bytes go.
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        cut.erase(end);
        field.setText(cut);
        if (field.textWidth() <= room) break;
    }
    // Three more characters make room for the dots: if "CATHED" is the longest start that fits,
    // the result is "CAT...". The field still holds the longer trial text, so the caller sets the
    // result.
    for (int dropped = 0; dropped < 3 && !cut.empty(); ++dropped) {
        std::size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        cut.erase(end);
    }
    return cut + "...";
}

// Needs record->image to be set, since the row's bitmap and the label's position come from it.
void Gallery::_addPoint(const std::shared_ptr<PhotoRecord>& record) {
    auto holder = std::make_shared<GalleryPoint>();
    holder->addChild(
        std::make_shared<Bitmap>(record->image->pixelData(), record->image->smoothing()));
    points_mc->addChild(holder);

    if (auto label = platform::DesignLibrary::instance().build("pointLabel")) {
        label->setName("label_mc");
        if (auto name = platform::child<platform::TextField>(*label, "name_txt")) {
            // Upper case is applied before cutting, because capitals are usually wider and the
            // width must be measured on what is shown.
            const std::string upper = platform::text::TextCase::upper(record->info.name);
            name->setText(cutText(*name, upper));
        }
        if (auto place = platform::child<platform::TextField>(*label, "location_txt")) {
            place->setAutoSize(platform::AutoSize::Left);
            place->setText(record->info.place());
        }
        label->setScaleX(record->scale);
        label->setScaleY(record->scale);
        // Puts the label's bottom edge on the picture's: a picture 400 high and a label 60 high
        // give y 340.
        label->setY(record->image->height() - label->height());
        holder->addChild(label);
    }

    // The record refers to its row weakly while the row owns the record, so the two do not keep
    // each other alive. This link must be set before sortPoints, which finds rows through it.
    record->point = holder;
    holder->record = record;
    monuments.push_back(holder);
    _isEmpty = false;
    show(loading_mc, false);
    sortPoints();
    if (auto thumb = platform::findChild(*scroll_mc, "thumb_mc")) {
        const double content = points_mc->height();
        // The thumb shows the visible share: a touch height of 800 over content of 3200 gives
        // 0.25. Short content stops at 1, and zero content avoids the division.
        thumb->setScaleY(content > 0 ? std::min(1.0, touchHeight() / content) : 1.0);
    }
    if (record->needToDispatch) dispatchImageLoaded(record);
}

void Gallery::sortPoints() {
    double y = 0;
    for (const auto& record : points) {
        auto row = record->point.lock();
        // Records still waiting for a picture have no row and leave no gap. Rows of 300 and 200
        // land at y 0 and 301, and a late row pushes down those after it.
        if (!row) continue;
        row->setY(y);
        y += row->height() + DY;
    }
}

void Gallery::dispatchImageLoaded(const std::shared_ptr<PhotoRecord>& record) {
    if (!record) return;
    BMParams params;
    params.setAny("imageObj", record);
    BMEvent event(BMEvent::IMAGE_LOADED, params);
    dispatchEvent(event);
}

void Gallery::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    selectAt(BMEvent::POINTS_SELECT, event.stageX(), event.stageY());
}

void Gallery::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    // Read after the base class has handled the release; a drag that scrolled the list is not a
    // selection.
    if (wasScrolled) return;
    double x = event ? event->stageX() : 0;
    double y = event ? event->stageY() : 0;
    // A release without an event takes the stage's pointer position, and off the stage there is
    // none to take.
    if (!event) {
        if (!stage()) return;
        x = stage()->pointerX();
        y = stage()->pointerY();
    }
    selectAt(BMEvent::POINTS_SELECTED, x, y);
}

void Gallery::selectAt(const char* type, double stageX, double stageY) {
    for (const auto& row : monuments) {
        if (!row->hitTestPoint(stageX, stageY)) continue;
        if (row->record && row->record->image) {
            BMParams params;
            params.setAny("obj", row->record);
            params.setAny("bmp", cloneBitmap(*row->record->image));
            BMEvent event(type, params);
            dispatchEvent(event);
        }
        // The first row hit ends the search even if it has no picture and sent nothing.
        return;
    }
}
