#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/pixels/CoverFit.h"
#include "ui/ImagesLoaderEvent.h"

// The picture tile: a window that shows its placeholder while its picture downloads through the
// picture cache, then cross-fades to the picture, cover-cropped to the window (top, middle or
// bottom part) or at its own size. A clickable tile reports "point-select" {target: the tile}
// for a release on its placeholder after a press on it; every picture put in the window reports
// "image-loaded" {img: the tile}.
//
// The design supplies bg_mc (the placeholder, whose size is the tile's), img_mc (the picture
// holder) and spin_mc, and may supply status_mc (progress bar), shadow_mc, over_mc (the press
// highlight) and info_mc (a caption strip kept at the bottom edge). Tiles are reused: every init
// starts with clear, so a tile waits for one URL at a time.
class Image : public platform::Container, public platform::DesignBound {
public:
    static constexpr const char* TOP = "T";
    static constexpr const char* MIDDLE = "M";
    static constexpr const char* BOTTOM = "B";

    // Cover: the picture is scaled and cut to fill the window exactly. OwnSize: it keeps its
    // pixel size and the window clips what exceeds it.
    enum class Sizing { OwnSize, Cover };
    // Whether taking the picture leaves it in the cache.
    enum class Caching { Leave, TakeOut };

    Image();
    ~Image() override;
    void onDesignBuilt() override;

    // Clears the tile and loads path; a cached picture is in the window before this returns.
    // An empty path shows the placeholder alone. Answers true.
    bool init(const std::string& path, Sizing sizing = Sizing::OwnSize,
              const std::string& valign = MIDDLE);
    // Back to the empty, hidden state.
    virtual void clear();
    // Stops listening and drops the picture shown; visibility, data and the URL stay.
    void destroy();

    void setSize(double width, double height);
    void setClickable(bool clickable);
    bool clickable() const { return clickable_; }
    // Tints the placeholder at once.
    void setBackColor(std::uint32_t rgb);
    void setCache(Caching caching) { _cache = caching; }
    const std::any& data() const { return _data; }
    void setData(std::any data) { _data = std::move(data); }

    // The placeholder's size: a picture wider than the window does not count.
    double tileWidth() const;
    double tileHeight() const;
    const std::shared_ptr<platform::Bitmap>& imageBitmap() const { return shownBitmap_; }
    // The URL the tile waits for; "" when none.
    const std::string& waitingFor() const { return _path; }

    // A record the host attaches and reads back; the tile never touches it.
    std::any conf;

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Container> img_mc;
    std::shared_ptr<platform::DisplayObject> spin_mc;
    std::shared_ptr<platform::DisplayObject> status_mc;
    std::shared_ptr<platform::DisplayObject> shadow_mc;
    std::shared_ptr<platform::DisplayObject> over_mc;
    std::shared_ptr<platform::DisplayObject> info_mc;

protected:
    // Redraws the window at the placeholder's size; its position stays.
    void setMask();
    // Puts a picture in the window: the cache's for an announcement (ignored unless it is of the
    // URL waited for), else the bitmap given.
    virtual void imgLoaded(const platform::Event* event,
                           std::shared_ptr<platform::Bitmap> given = nullptr);
    void imgProgress(const platform::Event& event);
    void mDown(platform::PointerEvent& event);
    void mUp(platform::PointerEvent& event);
    // Removes the picture shown and frees its pixels.
    void dropPicture();
    // Shows and plays the spinner, or hides and stops it.
    void showSpinner(bool shown);
    void stopListeningToCache();
    void stopListeningToStage();
    // The picture as it goes into the window: cut to it, or placed at its own size.
    std::shared_ptr<platform::Bitmap> fitted(const std::shared_ptr<platform::Bitmap>& picture);
    // The cover fit of this tile's window, as the cache prepares it on the pool.
    platform::CoverFit coverFit() const;

    std::shared_ptr<platform::Shape> mask_mc;
    std::string _path;
    Sizing _fixSize = Sizing::OwnSize;
    std::string _valign = MIDDLE;
    std::any _data;
    Caching _cache = Caching::Leave;

private:
    void listenToCache();

    std::shared_ptr<platform::Bitmap> shownBitmap_;
    bool clickable_ = false;
    platform::ListenerId loadingListener_ = 0;
    platform::ListenerId loadedListener_ = 0;
    platform::ListenerId downListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageUpListener_ = 0;
};
