#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMParams.h"
#include "main/Cover.h"
#include "main/Direction.h"
#include "main/FakePage.h"
#include "main/IDBConnector.h"
#include "main/IHScrollPage.h"
#include "main/Top.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"

namespace platform {
class Geolocation;
}

// The base controller: owns the pages and overlays placed in its design, slides one page at a
// time in and out (the navigator), and runs the start-up hand-over from the store gate to the
// splash cover. The art app's controller extends it.
class Main : public platform::Clip, public platform::DesignBound {
public:
    // Slide direction follows the opener's forward flag instead of the page numbers.
    inline static bool DIRECT_SCROLL = false;
    // Seconds of one slide, and the delay of its end step.
    static constexpr double HSCROLL_TIME = 1.0 / 3.0;
    // Pixels beyond the slide width at which a page enters or leaves on the right.
    static constexpr unsigned HSCROLL_DX = 2;
    static constexpr double HSCROLL_PERCENT = 0.3;
    // The covered (or uncovered) page moves by this share of the slide width only.
    static constexpr double PARALLAX_SHARE = 1.0 / 5.0;
    // Shorter side of a photo before the recognition upload, in pixels.
    inline static unsigned IMAGE_DIMENSION = 390;
    // The one shared location source of the process, created by whoever needs it first.
    inline static std::shared_ptr<platform::Geolocation> SINGLETONE_GEO;
    struct GeoBox {
        double minLatitude;
        double maxLatitude;
        double minLongitude;
        double maxLongitude;
    };
    inline static GeoBox GEO_INACCURACY{1, 1, 1, 1};
    // Outside services: deployment settings, empty until the settings file supplies them.
    inline static std::string TOKEN;
    inline static std::string API_KEY;
    inline static std::string API_SECRET;
    // Value of the older visual search's "X-Mashape-Key" header.
    inline static std::string CAMFIND_KEY;
    // The photo road's base path encodes in time slices, with a percentage.
    inline static bool ASYNC_ENCODING = false;
    // Try a match by the device position before encoding (older road).
    inline static bool GPS_FIRST = false;
    // The older app's monument endpoints; the art controller empties them.
    inline static std::string EXTERNAL_INFO = "monument-info";
    inline static std::string MAP_INFO = "monument-list";
    inline static bool CAMERA_ROLL_ENABLED = false;

    // Display refreshes between two photos decoded at start-up.
    static constexpr int DECODING_FRAMES_DELAY = 5;
    // The older guide's page numbers.
    static constexpr int OLDER_HOME = 0;
    static constexpr int OLDER_MAP = 1;
    static constexpr int OLDER_PHOTOS = 2;
    static constexpr int OLDER_INFO = 3;
    static constexpr int OLDER_CREDITS = 4;
    static constexpr int OLDER_CITY = 5;

    // Statics back to their first values (between tests).
    static void resetStatics();

    // What a slide request came to. Openers stop at Refused; the others let them go on.
    enum class Slide { Started, SamePage, NoPage, Refused };

    struct Size {
        double width = 1;
        double height = 1;
        double scale = 1;
    };
    struct GeoData {
        std::optional<double> latitude;
        std::optional<double> longitude;
        bool inited = false;
        bool muted = false;
    };

    // An older monument record reduced to what its info page shows.
    static platform::JsonValue getMonuData(const platform::JsonValue& record);

    // One stored photo waiting to be decoded at start-up.
    struct DecodeJob {
        std::string id;
        platform::JsonValue info;
        double scale = 1;
        bool needToDispatch = false;
        std::string bytesString;
        std::vector<std::uint8_t> bytes;
        std::string imagePath;
        // False when the stored match text is not a record.
        bool readable = true;
    };

    Main();
    ~Main() override;
    void onDesignBuilt() override;

    virtual void init();
    virtual void resizeMe(double width, double height) {}
    virtual void showMe(double delay = 0);

    int hscroll() const { return hscroll_; }
    bool hscrolling() const { return hscrolling_; }
    const std::vector<std::shared_ptr<IHScrollPage>>& hscrollMovies() const {
        return hscrollMovies_;
    }
    const Size& currentSize() const { return currentSize_; }
    const GeoData& geoData() const { return geoData_; }
    IDBConnector* dbConnector() const { return dbConnector_.get(); }
    const std::shared_ptr<platform::DisplayObject>& mask() const { return mask_mc; }
    void setMask(std::shared_ptr<platform::DisplayObject> mask) { mask_mc = std::move(mask); }
    const std::shared_ptr<Top>& top() const { return top_mc; }
    const std::shared_ptr<Cover>& cover() const { return cover_mc; }
    const std::shared_ptr<platform::DisplayObject>& loadingPreloader() const {
        return lpreloader_mc;
    }
    // The loading preloader's count during the start-up decoding: "done/total".
    const std::string& decodingLabel() const { return decodingLabel_; }
    bool decodingRuns() const { return decodingListener_ != 0; }

    // The shared locator: listening starts when the platform has one and geolocation is on.
    virtual void addGeo();
    // Stops listening and drops the shared locator.
    void removeGeo();
    // Access to the position granted or withdrawn.
    void geoStatusHandler();
    // A position update; one whose coordinates are not numbers is ignored.
    virtual void onGeoUpdate(double latitude, double longitude);
    // The recognition road's position test: -1 without a position to test, 1 inside, 0 outside.
    // Texts "low..high" are ranges; numbers are matched within GEO_INACCURACY when inexact.
    int checkGeo(const platform::JsonValue& latitude, const platform::JsonValue& longitude,
                 bool inexact = true) const;
    const std::shared_ptr<platform::Geolocation>& geo() const { return geo_; }

    // The navigator. Arguments: the target page number; whether the page looked for must be
    // marked hidden; the top bar's title text (empty: the page's title picture); whether empty
    // pages are skipped; the direction, which decides only while DIRECT_SCROLL is on.
    Slide scrollContent(int target, bool hiddenWanted = false, const std::string& title = {},
                        bool skipEmpty = false, Direction direction = Direction::Forward);

protected:
    // Run at the end of every slide, HSCROLL_TIME after its start.
    virtual void scrollContentComplete() {}
    // The top bar's default look for a page, set by every slide.
    virtual void pageDefaults(int page, const std::string& title);
    // Creates the store gate and listens for its ready report, kept in dbReport_.
    virtual void connectToDatabase();
    // The older start-up: the stored photos are decoded one every few refreshes, then the
    // cover or the first screen follows.
    virtual void dbConnected();
    void launchDecoding();
    void decoding();
    // A decoded stored photo handed on to the screens that show it.
    virtual void addGalleryPoint(const DecodeJob& job) {}
    // The cover when it has a delay, else the first screen at once.
    void coverOrFirstScreen();
    void removeLPreloader();
    // The end of the splash: the older first screen, in steps (see MainFirstScreen.cpp).
    virtual void coverClick();
    // The first screen's timed steps: the bottom bar's entrance (answers its end) and the
    // greeting bubble; without those overlays they do nothing.
    virtual double showBottomBar(double delay) { return delay + 1.0 / 3.0; }
    virtual void showWelcome(double delay) {}
    // The top bar's back button.
    virtual void backClick() {}
    // A menu or command code: from the event's params when an event is given, else the
    // arguments.
    virtual void listClick(const BMParams* params, const std::string& code = {},
                           const platform::JsonValue& data = {}) {}
    // Swipe between pages, when Index::HORIZONTAL_SCROLL is on (off in the art app).
    void turnOnHorScroll();
    // The stage's press and release during a swipe, in stage x.
    void stageMDown(double x);
    void stageMUp(double x);
    // Whether a press may start a swipe: not during a slide, a map drag or the cover.
    virtual bool swipeAllowed() const;
    // A photo-list row was just released: a release without a swipe opens the info page.
    void galleryPointSelected() { galleryPointWasSelected_ = true; }

    // The older guide's openers; each does nothing when its page is on screen already.
    IHScrollPage* olderPage(int number) const;
    void goHome(bool back = false);
    void goMap();
    void goMy();
    void goInfo();
    void goCredits();
    void goCity(const std::string& title);
    // Shown when the credits list is empty; the bubble shows it where there is one.
    virtual void showCreditsError() {}

    // The page list and the page on screen.
    std::vector<std::shared_ptr<IHScrollPage>> hscrollMovies_;
    int hscroll_ = 0;
    bool hscrolling_ = false;
    Size currentSize_;
    GeoData geoData_;
    std::unique_ptr<IDBConnector> dbConnector_;
    std::shared_ptr<platform::Geolocation> geo_;
    BMParams dbReport_;
    std::vector<DecodeJob> decodingStack_;
    int delay_ = 0;
    int adelay_ = 0;
    std::size_t decodingDone_ = 0;
    std::size_t decodingMax_ = 0;
    std::string decodingLabel_;
    std::uint64_t decodingListener_ = 0;
    bool galleryPointWasSelected_ = false;
    // Page numbers, and "how" for the slideshow, in the order they were opened.
    std::vector<std::string> hscrollHistory_;
    bool geoStarted_ = false;
    std::optional<double> stageStartX_;
    std::weak_ptr<platform::EventDispatcher> swipeStage_;
    platform::ListenerId stageDownListener_ = 0;
    platform::ListenerId stageUpListener_ = 0;
    std::uint64_t geoUpdateListener_ = 0;
    std::uint64_t geoStatusListener_ = 0;

    std::shared_ptr<platform::DisplayObject> mask_mc;
    std::shared_ptr<Top> top_mc;
    std::shared_ptr<Cover> cover_mc;
    std::shared_ptr<platform::DisplayObject> lpreloader_mc;
    // The older app's world map slot: a placeholder here.
    std::shared_ptr<FakePage> map_mc;

private:
    void placeArriving(IHScrollPage& arriving, IHScrollPage* leaving, Direction way);
    // Counts slides, so that only the latest slide's end step says that sliding has stopped.
    std::uint64_t slideNumber_ = 0;
};
