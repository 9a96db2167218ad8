#pragma once

#include <memory>
#include <string>

#include "main/ScrollableMovie.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpLoader.h"

// The full-screen overlay in which one picture is looked at closely: fitted to the screen,
// pinched from that size up to five times it around the point between the fingers, and dragged
// on both axes (centred on an axis where it is smaller than the screen). A hint bubble says the
// picture can be zoomed, a preloader shows while it loads, a close button hides the overlay.
//
// It loads with its own download, not through the picture cache. A picture that cannot be
// loaded shows the design's error_mc (when it has one) instead of the preloader, and opening the
// same address again tries again; a loaded picture is kept, with its zoom and position, until
// another address is opened.
class ImageViewer : public ScrollableMovie {
public:
    static constexpr double MAX_ZOOM = 5;
    // On in the build: with a desktop's command key held, a press and a sideways mouse drag zoom.
    static constexpr bool TEST_MODE = true;

    ImageViewer();
    ~ImageViewer() override;
    void onDesignBuilt() override;

    void loadImage(const std::string& url);
    void init(double width, double height, double visibleHeight, double scale) override;
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;

    const std::string& path() const { return _path; }
    double minScale() const { return minScale_; }
    double maxScale() const { return maxScale_; }
    // The holder's scale: the zoom.
    double zoom() const;
    bool loading() const { return loader_ != nullptr; }
    bool failed() const { return failed_; }
    const std::shared_ptr<platform::Container>& pictureHolder() const { return holder_; }
    const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    void mMove(platform::PointerEvent& event) override;

private:
    void reset();
    void pictureArrived(std::shared_ptr<platform::PixelData> pixels);
    void loadFailed();
    void showHint();
    void hideHint();
    void pinchBegin(double stageX, double stageY);
    void pinchUpdate(double factor);
    void pinchEnd();
    void listenForPinch(bool on);
    void listenForKeys(bool on);
    void setTouchableAll(bool on);
    void closeTapped();

    std::shared_ptr<platform::Clip> preloader_mc;
    std::shared_ptr<platform::DisplayObject> close_btn;
    std::shared_ptr<platform::DisplayObject> bubble_mc;
    std::shared_ptr<platform::DisplayObject> error_mc;

    std::shared_ptr<platform::Container> holder_;
    std::shared_ptr<platform::Bitmap> picture_;
    std::shared_ptr<platform::HttpLoader> loader_;
    std::string _path;
    bool failed_ = false;
    double minScale_ = 1;
    double maxScale_ = 1;
    double startScale_ = 1;
    double pivotOffsetX_ = 0;
    double pivotOffsetY_ = 0;
    bool navigationBlocked_ = false;
    platform::ListenerId pinchBeginListener_ = 0;
    platform::ListenerId pinchUpdateListener_ = 0;
    platform::ListenerId pinchEndListener_ = 0;
    bool closePressed_ = false;
    double preloaderDesignScaleX_ = 1;
    double preloaderDesignScaleY_ = 1;

    // The desktop zoom of TEST_MODE.
    bool commandHeld_ = false;
    bool desktopZooming_ = false;
    double desktopPressX_ = 0;
    double desktopStartWidth_ = 0;
    platform::ListenerId keyDownListener_ = 0;
    platform::ListenerId keyUpListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> keyStage_;
};
