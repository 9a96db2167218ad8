#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/FilePickerModel.h"
#include "platform/display/Geometry.h"
#include "platform/display/InputEvents.h"
#include "platform/display/OverlayStack.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"

namespace platform {

class Stage;

// The desktop's drawn picture picker: a white page over the stage with the folder's path at the
// top and its parent, sub-folders and pictures as a grid of thumbnails and names. A click
// selects an entry, a click on the selected one or "Open" takes it (a folder is entered, a
// picture answers); the arrows move the selection, Enter takes it, Backspace goes up a folder,
// Escape cancels; the wheel scrolls. A picture that cannot be opened keeps the picker open with
// the reason. Thumbnails are decoded on the picture workers and taken in on the frame loop.
class FilePickerDesktop {
public:
    static constexpr int COLUMNS = 3;

    struct Layout {
        Rect header, grid, footer, cancel, open;
        double tileWidth = 0, tileHeight = 0, gap = 0;
        int visibleRows = 1;
        Rect tile(int index, int firstRow) const;
    };

    explicit FilePickerDesktop(const std::shared_ptr<Stage>& stage);
    ~FilePickerDesktop();
    FilePickerDesktop(const FilePickerDesktop&) = delete;
    FilePickerDesktop& operator=(const FilePickerDesktop&) = delete;

    // The photo sources' chooser; the folder is the request's, else the user's pictures folder.
    DesktopPhotoSource::Chooser chooser();
    void open(const std::filesystem::path& folder, std::vector<FileFilter> filters,
              DesktopPhotoSource::Answer answer);
    bool isOpen() const { return model_.has_value(); }
    const FilePickerModel* model() const { return model_ ? &*model_ : nullptr; }
    Layout layout() const;
    // Wheel notches, positive away from the user; true when the open picker took them.
    bool wheel(int steps);
    bool thumbnailShown(int index) const;

private:
    enum class Press { None, Tile, Cancel, Open };
    struct Arrival {
        std::uint64_t generation;
        int index;
        std::shared_ptr<PixelData> pixels;
    };
    struct Inbox {
        std::mutex mutex;
        std::vector<Arrival> arrivals;
    };

    void paint(cairo_t* cairo) const;
    void paintTile(cairo_t* cairo, int index, const Rect& rect) const;
    bool pointer(const PointerEvent& event);
    bool key(const KeyEvent& event);
    std::pair<Press, int> hitAt(const Point& point) const;
    void requestVisible();
    // After a step of the user: the answer when it ended, a fresh grid when the folder changed.
    void stepped();
    void newListing();
    void takeArrivals();
    void finish();
    void invalidate() const;

    std::weak_ptr<Stage> stage_;
    OverlayId overlay_ = 0;
    FrameListenerId taker_ = 0;
    std::optional<FilePickerModel> model_;
    std::filesystem::path folder_;
    DesktopPhotoSource::Answer answer_;
    std::pair<Press, int> pressed_{Press::None, -1};
    std::map<int, std::shared_ptr<PixelData>> thumbnails_;
    std::vector<bool> requested_;
    int outstanding_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

}  // namespace platform
