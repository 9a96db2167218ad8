#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMParams.h"
#include "main/lx/ImageTitleMultiSlide.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/Timer.h"
#include "ui/ImagesLoaderEvent.h"

// The picture slider: a window that shows one slide at a time, each a picture with an item
// behind it. Pictures load one after another through the picture cache under one progress bar;
// once all are in it advances every 4 s; a sideways drag that starts on a side zone changes the
// slide; the current slide's title, distance and closing date show in badges. A tap reports
// "point-select" {id, conf, fullData, from}; "drag-started" {} starts a drag by hand;
// "info-loaded" {from} says every picture is in (or an answer identical to the held one came).
//
// Slides come from slide XML (`image` elements with src, id, type, title, title2, locked,
// distance, closing_date), from a URL whose JSON answer lists the items, or from such an answer
// already fetched. The finger is measured in the slider's own units, so the thresholds are
// shares of the window whatever the screen's scale.
//
// The design supplies bg_mc (the window's size), img_mc (the strip), title_txt and empty_mc, and
// may supply left_mc and right_mc (side zones), status_mc, spin_mc, distance_mc (with txt) and
// closing_mc (with txt and bg_mc).
class ImageTitleMulti : public platform::Container, public platform::DesignBound {
public:
    static constexpr double PERCENT_X_TO_SCROLL = 0.2;
    static constexpr double PERCENT_Y_TO_SCROLL = 0.1;
    static constexpr const char* DISTANCE_LABEL = "[distance] [unit] away";
    static constexpr const char* CLOSING_LABEL = "CLOSING: [date]";
    static constexpr double AUTO_ADVANCE_MS = 4000;
    static constexpr double SLIDE_SECONDS = 1.0 / 6;

    enum class AutoAdvance { Off, On };
    // Cover: each picture fills the window and is cut to it. Fit: it is scaled down into it.
    enum class Fitting { Cover, Fit };
    enum class DragStart { ByHand, Programmatic };

    ImageTitleMulti();
    ~ImageTitleMulti() override;
    void onDesignBuilt() override;

    // Slides from the node's `image` children or, when it has none, from the URL that is its
    // text. A null node does nothing.
    void init(const platform::XmlNode& xml, AutoAdvance autoScroll = AutoAdvance::On,
              Fitting fixSize = Fitting::Cover);
    // Slides from an answer already fetched.
    void setLoadedData(const platform::JsonValue& answer, Fitting fixSize = Fitting::Cover);
    // The next answer rebuilds the slides even when it is identical.
    void resetData() { _dataStr.clear(); }
    void setDistanceUnit(const std::string& unit) { _distanceUnit = unit; }
    // Presses anywhere on the stage are heard, and one inside a side zone starts a drag.
    void setMouseAvailable(bool available);
    void dragImages(DragStart start = DragStart::ByHand);
    // The current slide's report payload, or none when there is no slide.
    std::optional<BMParams> currentData() const;
    // The auto-advance timer from 0, or stopped at 0.
    void startScroll();
    void stopScroll();
    void nextImage();
    // Stops the timer and stops listening to the cache.
    void destroy();
    // Back to the empty start state.
    void fullDestroy();
    double sliderHeight() const;

    std::size_t slideCount() const { return _images.size(); }
    int currentIndex() const { return _scroll; }
    bool allLoaded() const { return _allLoaded; }
    const std::vector<std::shared_ptr<ImageTitleMultiSlide>>& slides() const { return _images; }
    const std::shared_ptr<platform::Timer>& timer() const { return _timer; }
    int dataStatus() const { return _dataStatus; }

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Container> img_mc;
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> left_mc;
    std::shared_ptr<platform::DisplayObject> right_mc;
    std::shared_ptr<platform::DisplayObject> status_mc;
    std::shared_ptr<platform::DisplayObject> spin_mc;
    std::shared_ptr<platform::DisplayObject> distance_mc;
    std::shared_ptr<platform::DisplayObject> closing_mc;

private:
    double windowWidth() const;
    double windowHeight() const;
    // Slides from the list's `image` children; items, when given, are their answer records.
    void buildSlides(const platform::XmlNode& list,
                     const std::vector<platform::JsonValue>& items = {});
    void requestSlides(const std::string& url);
    void answerArrived(const std::string& text, int status);
    void takeAnswer(const platform::JsonValue& answer);
    void showEmpty();
    // Shows and plays the spinner, or hides and stops it.
    void showSpinner(bool shown);
    void loadNext();
    void imageProgress(const platform::Event& event);
    void imageLoaded(const platform::Event& event);
    void placePicture(ImageTitleMultiSlide& slide);
    void loadingComplete();
    void updateTitle(const std::optional<std::string>& text = std::nullopt);
    void updateDistance();
    void updateClosing();
    void stagePressed(platform::PointerEvent& event);
    void dragMoved(platform::PointerEvent& event);
    void release(platform::Point pointer, bool tick);
    void tick();
    bool stripAnimating() const;
    void listenToCache();
    void stopListeningToCache();
    void listenToDrag();
    void stopListeningToDrag();
    platform::Point pointerInSlider(double stageX, double stageY) const;
    std::shared_ptr<ImageTitleMultiSlide> current() const;

    std::vector<std::shared_ptr<ImageTitleMultiSlide>> _images;
    std::vector<std::shared_ptr<ImageTitleMultiSlide>> _draggableImages;
    int _scroll = 0;
    int _cnt = 0;
    bool _allLoaded = false;
    AutoAdvance _autoScroll = AutoAdvance::On;
    Fitting _fixSize = Fitting::Cover;
    platform::XmlNode _pathes;
    std::shared_ptr<platform::HttpLoader> _loader;
    int _dataStatus = 0;
    platform::JsonValue _data;
    std::string _dataStr;
    std::string _distanceUnit = "miles";
    std::shared_ptr<platform::Timer> _timer;
    // The URL of the picture loading now; "" when none.
    std::string loadingPath_;

    // The strip: its rest x, and at a press the pointer's position and its own x.
    double startX_ = 0;
    double mX_ = 0;
    double mY_ = 0;
    double curX_ = 0;

    double titleDesignY_ = 0;
    double titleDesignHeight_ = 0;
    std::shared_ptr<platform::Shape> window_;
    platform::ListenerId loadingListener_ = 0;
    platform::ListenerId loadedListener_ = 0;
    platform::ListenerId timerListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> pressStage_;
    platform::ListenerId stagePressListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> dragStage_;
    platform::ListenerId dragMoveListener_ = 0;
    platform::ListenerId dragUpListener_ = 0;
};
