#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/IHScrollPage.h"
#include "main/MonumentRecord.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/net/HttpLoader.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Timer.h"

// The older guide's world map: one picture of the world cut into 10 x 10 tiles, dragged in
// any direction with a glide after release and repeating without end on both axes, with a pin
// per monument position of the monument list. A tap on a pin sends "pin-select"; each usable
// answer of the list sends "map-loaded".
//
// The controller numbers it as a page: it meets the page contract with the plain defaults (the
// registry's number and slide width, show and hide by visibility after the delay), while its
// own layout is init with an optional map scale.
//
// The picture is scaled and cut once, at layout, on the picture workers; each move only places
// the tiles that meet the view.
class WorldMap : public platform::Container, public IHScrollPage, public platform::DesignBound {
public:
    // Seconds before a failed monument list request is sent again.
    static constexpr double PINS_DATA_ERROR_DELAY = 15;
    // The smallest screen scale the map uses. Making a WorldMapLX lowers it for every map made
    // or laid out afterwards.
    static inline double MIN_SCALE = 1.3;
    static constexpr double PINS_SCALE = 1.5;
    // Design pixels along each edge of the view where a press does not start a drag.
    static constexpr double HIT_BORDER = 20;
    // Stage pixels between press and release from which a release is a drag, not a tap.
    static constexpr double CHANGE_TO_SCROLL = 60;
    // Seconds of the glide after release.
    static constexpr double FADE_TIME = 0.5;
    static constexpr int COLS = 10;
    static constexpr int ROWS = 10;
    static constexpr double START_X = -300;
    static constexpr double START_Y = -70;

    using RecordPointer = std::shared_ptr<MonumentRecord>;
    using Records = std::vector<RecordPointer>;

    // The pins of one map position: four copies share a key, the first one is `main`.
    struct Pin {
        std::shared_ptr<platform::DisplayObject> view;
        std::string coords;
        bool main = false;
        // The picture's natural pixels.
        double x = 0;
        double y = 0;
        std::vector<platform::JsonValue> id;
        Records info;
        std::vector<bool> found;
        // 1 every monument found, 2 none, 3 some.
        int state = 2;
    };

    WorldMap();
    ~WorldMap() override;
    void onDesignBuilt() override;

    // The page contract.
    platform::DisplayObject& pageView() override { return *this; }
    void init(double width, double height, double visibleHeight, double scale) override {
        init(width, height, visibleHeight, scale, -1);
    }
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;

    virtual void stopMap();
    bool scrolling() const override { return scrolling_; }
    virtual void loadPinsData(const std::string& url);
    virtual void findPin(std::int64_t id, bool found);
    virtual bool infoLoaded() const { return infoLoaded_; }
    virtual const Records& mapData() const { return mapData_; }
    // Builds the records and pins from an answer's text; an unusable answer changes nothing.
    virtual void mapInfoLoaded(const std::string& answer);
    // A featured record picked at random, or null when there is none.
    virtual RecordPointer randomFeaturedPoint() const;
    virtual const Records& credits() const { return credits_; }
    virtual const Records& featured() const { return featured_; }
    virtual void scrollToPin(std::int64_t id);
    virtual void placePins(const Records& records);
    // mapScale -1 scales the picture by the screen scale, -2 fits it to the view's height
    // (never shrinking it), any other value by that value.
    virtual void init(double width, double height, double visibleHeight, double scale,
                      double mapScale);
    virtual void render();
    // One motion step: a drag or glide step, or with x and y a jump of the map there.
    virtual void _eFr(bool gliding = false, std::optional<double> x = std::nullopt,
                      std::optional<double> y = std::nullopt);
    // A new picture of the source's size times factor (fractions cut), drawn smoothly. Safe on
    // any thread.
    virtual std::shared_ptr<platform::PixelData> resizeImage(const platform::PixelData& picture,
                                                             double factor) const;

    // Read-outs for the controller's tests and the screen's own.
    const std::vector<Pin>& pins() const { return pins_; }
    const std::vector<std::int64_t>& foundPins() const { return foundPins_; }
    const std::string& pinsUrl() const { return url_; }
    double mapX() const { return mapX_; }
    double mapY() const { return mapY_; }
    double screenScale() const { return screenScale_; }
    double givenScale() const { return givenScale_; }
    int naturalWidth() const { return mapW_; }
    int naturalHeight() const { return mapH_; }
    int scaledWidth() const { return scaledW_; }
    int scaledHeight() const { return scaledH_; }
    int tileWidth() const { return tileW_; }
    int tileHeight() const { return tileH_; }
    bool tilesReady() const { return tilesReady_; }
    // The tiles on screen, as stage-independent rectangles in the view's space.
    struct ShownTile {
        int column = 0;
        int row = 0;
        double x = 0;
        double y = 0;
        bool operator==(const ShownTile&) const = default;
    };
    std::vector<ShownTile> shownTiles() const;
    const std::shared_ptr<platform::Container>& tilesLayer() const { return tiles_; }
    const std::shared_ptr<platform::Container>& pinsLayer() const { return pinsLayer_; }
    const std::shared_ptr<platform::DisplayObject>& legend() const { return legend_mc; }
    const std::shared_ptr<platform::Shape>& touchArea() const { return hit_; }

protected:
    virtual void mDown(platform::PointerEvent& event);
    virtual void checkPin();
    virtual void clearPinLoader(platform::HttpLoader& request);

    std::shared_ptr<platform::DisplayObject> legend_mc;

private:
    struct TileJob;
    struct Point {
        double x = 0;
        double y = 0;
    };

    void reloadPinsData();
    void setPinFound(Pin& pin);
    void mapInfoError();
    void checkPins();
    std::vector<Pin*> findPinsByCoords(const std::string& key);
    void makeGrid(std::vector<std::shared_ptr<platform::PixelData>> tiles);
    void turnOnScroll();
    void mUp(platform::PointerEvent& event);
    void eFr();
    void startTiling(const std::shared_ptr<platform::PixelData>& picture, double factor);
    void takeTiles();
    void showTile(int column, int row, double x, double y, std::vector<platform::Bitmap*>& shown);
    // Whether a rectangle meets the view, a shared edge included.
    bool meetsView(double x, double y) const;
    std::shared_ptr<platform::PixelData> worldPicture();
    platform::Point pointer() const;
    void sendRequest();

    bool infoLoaded_ = false;
    Records mapData_;
    Records featured_;
    Records credits_;
    std::vector<Pin> pins_;
    std::vector<std::int64_t> foundPins_;

    std::string url_;
    std::shared_ptr<platform::HttpLoader> loader_;
    platform::ListenerId completeListener_ = 0;
    platform::ListenerId errorListener_ = 0;
    std::shared_ptr<platform::Timer> retryTimer_;

    std::shared_ptr<platform::Shape> background_;
    std::shared_ptr<platform::Container> tiles_;
    std::shared_ptr<platform::Container> pinsLayer_;
    std::shared_ptr<platform::Shape> tilesMask_;
    std::shared_ptr<platform::Shape> pinsMask_;
    std::shared_ptr<platform::Shape> hit_;

    double viewW_ = 0;
    double viewH_ = 0;
    double givenScale_ = 1;
    double screenScale_ = 1;
    int mapW_ = 0;
    int mapH_ = 0;
    int scaledW_ = 0;
    int scaledH_ = 0;
    int tileW_ = 0;
    int tileH_ = 0;
    // The tiles by column and row; empty until the picture workers have cut them.
    std::array<std::array<std::shared_ptr<platform::Bitmap>, ROWS>, COLS> grid_{};
    bool tilesReady_ = false;
    std::vector<platform::Bitmap*> shown_;
    std::shared_ptr<TileJob> tileJob_;
    platform::FrameListenerId tilePoll_ = 0;

    // The drag: press point and map position at the press, last finger point and its last
    // movement, the glide's virtual finger.
    double mapX_ = 0;
    double mapY_ = 0;
    Point press_;
    Point mapAtPress_;
    Point lastFinger_;
    Point virtualFinger_;
    // The finger's movement of the last frame; the glide eases it to 0.
    double dx_ = 0;
    double dy_ = 0;
    bool gliding_ = false;
    bool stop_ = false;
    bool scrolling_ = false;
    platform::FrameListenerId frameListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageUpListener_ = 0;
};
