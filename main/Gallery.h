#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/PhotoRecord.h"
#include "main/ScrollableMovie.h"
#include "platform/core/EventDispatcher.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/display/TextField.h"
#include "platform/pixels/BlurFilter.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/Clock.h"

// One row of a monument list: a holder with the record it shows. `path` is the URL of a picture
// the row still waits for (the credits list's rows), empty once it has come.
class GalleryPoint : public platform::Container {
public:
    std::shared_ptr<ShownRecord> record;
    std::string path;
};

// The list of the user's recognised monuments, oldest on top: each row is the monument's
// picture across the page with its name and place laid over the picture's bottom. A downloaded
// picture is also re-encoded as a JPEG (quality 80, in 20 ms slices per frame) for the store,
// and its row waits for that JPEG. The base of the credits list.
//
// The class also holds the app's static picture helpers, which have nothing to do with the list.
class Gallery : public ScrollableMovie {
public:
    // Pixels between two rows.
    static constexpr double DY = 1;
    static constexpr int JPEG_QUALITY = 80;
    static constexpr double ENCODE_SLICE_MS = 20;
    // Times the encoders' slices; the frame loop's clock when null. Benchmarks set it.
    static inline platform::Clock* ENCODE_CLOCK = nullptr;

    Gallery();
    ~Gallery() override;
    void onDesignBuilt() override;

    bool isEmpty() const { return _isEmpty; }
    int pointsNum() const { return static_cast<int>(points.size()); }
    void init(double width, double height, double visibleHeight, double scale) override;
    void addPoint(const std::shared_ptr<PhotoRecord>& record);
    // "point-select" for the first record with that id (a number matches its text).
    bool selectPointByID(const platform::JsonValue& id);
    std::shared_ptr<PhotoRecord> randomPoint() const;

    // The ids as text, the records in the order given, the rows in the order made.
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<PhotoRecord>> points;
    std::vector<std::shared_ptr<GalleryPoint>> monuments;

    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> loading_mc;

    static std::shared_ptr<platform::Bitmap> cloneBitmap(
        const platform::Bitmap& bitmap, const std::optional<platform::BlurFilter>& filter = {});
    static std::shared_ptr<platform::Bitmap> cutBitmap(const platform::Bitmap& bitmap, double width,
                                                       double height, const platform::Rect& rect,
                                                       const platform::Point& dest = {});
    // The loader's picture resampled to the width when a loader is given, else the bitmap's;
    // null when there is neither.
    static std::shared_ptr<platform::Bitmap> resizeImage(platform::Container* loader, double width,
                                                         platform::Bitmap* bitmap = nullptr);
    // A copy turned clockwise by degrees, with width and height swapped for a quarter turn; it
    // keeps the source's transparency and starts opaque white. Negative turns count
    // anticlockwise, and a turn between quarters goes to the nearest quarter.
    static std::shared_ptr<platform::PixelData> rotateBitmapData(const platform::PixelData& pixels,
                                                                 int degrees);

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    // Sends a selection for the first row under the stage point whose record has a picture.
    void selectAt(const char* type, double stageX, double stageY);
    // The sign parts laid out by init: scaled and centred on the visible page.
    void placeSign(platform::DisplayObject& sign, double scale, double visibleHeight);
    static void show(const std::shared_ptr<platform::DisplayObject>& part, bool shown);

    bool _isEmpty = true;

private:
    std::shared_ptr<PhotoRecord> foundImageByID(const std::string& id) const;
    // The text shortened to the field's width, ending in "..." when it was cut.
    static std::string cutText(platform::TextField& field, const std::string& text);
    void _addPoint(const std::shared_ptr<PhotoRecord>& record);
    void sortPoints();
    void imgLoaded(platform::Event& event);
    void picLoaded(const std::shared_ptr<PhotoRecord>& record,
                   const std::shared_ptr<platform::PixelData>& pixels);
    void launchEncoding(const std::shared_ptr<PhotoRecord>& record);
    void encodeDone(const std::shared_ptr<PhotoRecord>& record, std::vector<std::uint8_t> jpeg);
    void startDecoding(const std::shared_ptr<PhotoRecord>& record);
    void checkDecoding();
    void dispatchImageLoaded(const std::shared_ptr<PhotoRecord>& record);

    platform::ListenerId cacheListener_ = 0;
    platform::FrameListenerId decodePoll_ = 0;
    std::vector<std::shared_ptr<PhotoRecord>> decoding_;
};
