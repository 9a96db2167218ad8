#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/BMParams.h"
#include "main/Bottom.h"
#include "main/Cover.h"
#include "main/Direction.h"
#include "main/IDBConnector.h"
#include "main/IHScrollPage.h"
#include "main/IOlderHome.h"
#include "main/Top.h"
#include "main/Welcome.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpRequest.h"

namespace platform {
class Clock;
class Event;
class Geolocation;
class PixelData;
class TextField;
}  // namespace platform
struct RecognitionMatch;
struct ShownRecord;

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
    // The older app's monument endpoints under the monument host; the art controller empties
    // them.
    inline static std::string EXTERNAL_INFO = "obelon-api/api/v1/monuments/[id]";
    inline static std::string MAP_INFO = "obelon-api/api/v1/monuments/";
    inline static bool CAMERA_ROLL_ENABLED = false;
    // Hosts of the outside services (deployment settings); the art controller reads its own
    // from its configuration instead.
    inline static std::string IMAGE_SEARCH_HOST;
    inline static std::string RECOGNITION_HOST;
    inline static std::string VISUAL_SEARCH_HOST;
    inline static std::string MONUMENT_HOST;

    // The photo road.
    static constexpr int ENCODING_QUALITY = 93;
    // Milliseconds of the base path's time-sliced encoding per display refresh.
    static constexpr double ENCODE_SLICE_MS = 20;
    // The searches' paths under their hosts.
    static constexpr const char* SEARCH_PATH = "/v1/search";
    static constexpr const char* OLDER_SEARCH_PATH = "/v2/search";
    // The older search's credentials check, its list of reference pictures and one of them.
    static constexpr const char* LOGIN_CHECK_PATH = "/v2/echo/";
    static constexpr const char* IMAGES_LIST_PATH = "/v2/stats/refs";
    static constexpr const char* CHECK_IMAGE_PATH = "/v2/ref/[imageID]";
    static constexpr const char* CAMFIND_REQUEST_PATH = "/image_requests";
    static constexpr const char* CAMFIND_RESPONSE_PATH = "/image_responses/[token]";
    static constexpr const char* MONUMENT_PATH = "obelon-api/api/v1/monuments/[id]";
    // Polls of the visual search after the first, before it falls back.
    static constexpr int CAMFIND_TRIES = 1000;
    // The clock that times the base path's encoding slices; null: the frame loop's.
    inline static platform::Clock* PHOTO_WORK_CLOCK = nullptr;

    // Which request of the road is in flight.
    enum class PhotoRequest {
        None,
        Catchoom,
        Moodstocks,
        CamfindRequest,
        CamfindResponse,
        Monument,
        LoginCheck,
        ImagesList,
        CheckImage
    };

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

    // One recognised photo on its way to the screens that show it: a stored one decoded at
    // start-up, or a fresh match of the recognition road.
    struct DecodeJob {
        std::string id;
        platform::JsonValue info;
        double scale = 1;
        bool needToDispatch = false;
        std::string bytesString;
        std::vector<std::uint8_t> bytes;
        std::string imagePath;
        // The monument record as JSON text, for the store (fresh matches only).
        std::string infoStr;
        // False when the stored match text is not a record.
        bool readable = true;
    };

    Main();
    ~Main() override;
    void onDesignBuilt() override;

    virtual void init();
    // The older layout, once, for the screen (the art controller has its own).
    virtual void resizeMe(double width, double height);
    virtual void showMe(double delay = 0);
    // Appends a line to the design's optional trace field.
    void traceStr(const std::string& value);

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

    // The older screens and overlays; null where the design has none (and, for the screens,
    // where the art controller put its placeholder).
    IOlderHome* olderHome() const;
    const std::shared_ptr<Welcome>& bubble() const { return welcome_mc; }
    const std::shared_ptr<Bottom>& bottomBar() const { return bottom_mc; }
    const std::vector<std::string>& history() const { return hscrollHistory_; }

    // The photo road: the camera (the file browser in the local test mode), or the device-error
    // bubble.
    virtual void cameraClick();
    void menuCamSelect();
    void menuRollSelect();
    // True when the controller encodes the photo itself after a dialog; the base has none.
    virtual bool checkDialog(std::shared_ptr<platform::PixelData> photo) { return false; }
    virtual void closeProgressDialogs() {}
    // The searches and the older monument details; each ends the request before it.
    void scanImageCatchoom(const std::vector<std::uint8_t>& jpeg);
    void scanImage(const std::vector<std::uint8_t>& jpeg);
    void scanImageCamfind(const std::vector<std::uint8_t>& jpeg);
    void loadExternalInfo(const platform::JsonValue& match);
    // The older search's upkeep GETs; their answers are not read. An id that is not safe in a
    // path sends nothing.
    void login();
    void getList();
    void checkImage(const std::string& imageId);
    // The scanner box's cancel: ends a visual-search request or poll, nothing else.
    void cancelClick();
    virtual void bubbleClose();
    // The last match; null when none.
    const platform::JsonValue& lastAddedImageObj() const;
    PhotoRequest currentRequest() const;
    bool photoEncoding() const;
    bool photoSearching() const;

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
    void setDecodingLabel();
    // A decoded stored photo or a fresh match, handed on to the screens that show it.
    virtual void addGalleryPoint(const DecodeJob& job);
    // The cover when it has a delay, else the first screen at once.
    void coverOrFirstScreen();
    void removeLPreloader();
    // The end of the splash: the older first screen, in steps (see MainFirstScreen.cpp).
    virtual void coverClick();
    // The first screen's timed steps: the bottom bar's entrance (answers its end) and the
    // greeting bubble; without those overlays they do nothing.
    virtual double showBottomBar(double delay);
    virtual void showWelcome(double delay);
    // The top bar's back button.
    virtual void backClick();
    // A menu or command code: from the event's params when an event is given, else the
    // arguments.
    virtual void listClick(const BMParams* params, const std::string& code = {},
                           const platform::JsonValue& data = {});
    // The "logout" code: the application ends.
    virtual void quit();
    // The page steps of every slide: bottom bar buttons, side panel, the home's extra choice.
    virtual void olderPageSteps(int page);
    // Swipe between pages, when Index::HORIZONTAL_SCROLL is on (off in the art app).
    void turnOnHorScroll();
    // The stage's press (in stage coordinates) and release (in stage x) during a swipe.
    void stageMDown(double x, double y);
    void stageMUp(double x);
    // Whether a press may start a swipe: not during a slide, a map drag, the cover or the
    // bubble, nor on the side panel.
    virtual bool swipeAllowed(double x, double y) const;
    // A photo-list row was just released: a release without a swipe opens the info page.
    void galleryPointSelected() { galleryPointWasSelected_ = true; }

    // The older guide's openers; each does nothing when its page is on screen already.
    IHScrollPage* olderPage(int number) const;
    void goHome(bool back = false);
    void goMap(std::optional<int> pin = std::nullopt);
    void goHow(bool inHistory = false);
    void goMy();
    void goInfo();
    void goCredits();
    void goCity(const std::string& title);
    // Shown when the credits list is empty.
    virtual void showCreditsError();

    // Registers a listener that hands a report's params on; plain events give empty params.
    template <typename Handler>
    static void listen(platform::EventDispatcher& sender, const char* type, Handler handler) {
        sender.addEventListener(type, [handler](platform::Event& event) {
            auto* report = dynamic_cast<BMEvent*>(&event);
            BMParams empty;
            handler(report ? report->params : empty);
        });
    }

    // The older screens' reports.
    virtual void infoClick();
    virtual void myClick();
    virtual void homePointSelect(const BMParams& params);
    void homeInfoLoaded();
    void rightPointSelect(const BMParams& params);
    void howClosed(const BMParams& params);
    virtual void mapLoaded();
    void mapPinSelect(const BMParams& params);
    void galleryPointSelect(const BMParams& params);
    void galleryImageLoaded(const BMParams& params);
    // The bubble in a state, listening for its close.
    void showBubble(const std::string& state);
    // The host of an outside service by its settings name ("image-search-host", ...).
    virtual std::string serviceHost(const std::string& name) const;
    // The JPEG to the search in use.
    void sendToSearch(const std::vector<std::uint8_t>& jpeg);
    // The world map's monument with the id, or the one whose name holds every word; null for
    // none.
    virtual platform::JsonValue searchMonuByID(const std::string& id);
    platform::JsonValue searchMonuByString(const std::string& name) const;
    // A photo was chosen in the test mode's file browser.
    virtual void fileSelected() {}
    // The pause flags of the home and the credits list, around the camera and the pickers.
    void pauseScreens(bool paused);
    // The match kept until the found bubble is tapped.
    void keepLastMatch(platform::JsonValue match);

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
    std::optional<std::uint64_t> decodingStartFrame_;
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
    std::shared_ptr<platform::TextField> trace_txt;
    // The older guide's slots, found in the design by name. The art controller puts its
    // placeholders in the screen slots, so the handlers reach each screen by its class and
    // do nothing with a placeholder.
    std::shared_ptr<platform::DisplayObject> home_mc;
    std::shared_ptr<platform::DisplayObject> map_mc;
    std::shared_ptr<platform::DisplayObject> gallery_mc;
    std::shared_ptr<platform::DisplayObject> info_mc;
    std::shared_ptr<platform::DisplayObject> credits_mc;
    std::shared_ptr<platform::DisplayObject> city_mc;
    std::shared_ptr<platform::DisplayObject> how_mc;
    std::shared_ptr<platform::DisplayObject> right_mc;
    std::shared_ptr<platform::DisplayObject> menu_mc;
    std::shared_ptr<Bottom> bottom_mc;
    std::shared_ptr<Welcome> welcome_mc;

private:
    struct PhotoRoad;
    PhotoRoad& photoRoad();
    enum class PhotoOrigin { Camera, PhotoRoll, FileBrowser };
    // Opens the source; false when the device has none.
    bool launchPhotoSource(PhotoOrigin origin);
    // The source's one answer: a photo, a cancel or a failure.
    void photoArrived(PhotoOrigin origin, const platform::Event& event);
    void fileCancel();
    void launchChecking(const std::shared_ptr<platform::PixelData>& photo);
    // With the position-first switch on and a camera photo: the first world-map monument
    // near the device, or empty.
    std::string monumentAtPosition() const;
    void launchEncoding(std::shared_ptr<platform::PixelData> photo);
    void encodeDone(const std::vector<std::uint8_t>& jpeg);
    void camfindSearchToken(const std::string& token);
    void sendRequest(PhotoRequest kind, platform::HttpRequest request);
    // The answer of the request in flight, by its status and body.
    void apiResponse(int status, const std::string& answer);
    void searchAnswer(const RecognitionMatch& match, const platform::JsonValue& given = {});
    void camfindAnswer(const std::string& answer);
    void camfindFallback();
    void monumentAnswer(const std::string& answer);
    // The request in flight and the visual search's record dropped, the dialogs and the
    // scanner box closed.
    void dropRequest();
    void apiIOError();
    // A server that could not be trusted: the dialogs close and the run ends, with no bubble.
    void securityError();
    // The older search's host gets its basic login, while that search is the one in use.
    void registerOlderSearchLogin(const std::string& url) const;
    void sendOlderUpkeep(PhotoRequest kind, const std::string& path);
    void notFoundState(bool full = false);
    // The end of every answer: bar out of its loading state, the camera flag cleared.
    void endRun();
    // Drops a pending encoding, a running encoder and a running search.
    void stopPhotoWork();
    void wireOlderScreens();
    void wireMonumentPages();
    // The photo menu, when there is one to offer the camera or the photo roll.
    bool photoMenuShown();
    bool worldMapInfoLoaded() const;
    void stopWorldMap();
    bool photoListEmpty() const;
    void showSidePanel();
    void hideSidePanel();
    void pauseCredits(bool paused);
    // The info page shows a record with a picture, or downloads the one at the address.
    void showOnInfo(const std::shared_ptr<ShownRecord>& record,
                    const std::shared_ptr<platform::Bitmap>& picture, const std::string& url = {});
    // The info page's loading sign while a recognised photo is prepared.
    void showInfoPreloader();
    std::shared_ptr<PhotoRoad> photoRoad_;
    std::uint64_t bubbleListener_ = 0;

    void placeArriving(IHScrollPage& arriving, IHScrollPage* leaving, Direction way);
    // Counts slides, so that only the latest slide's end step says that sliding has stopped.
    std::uint64_t slideNumber_ = 0;
};
