#pragma once

#include <memory>
#include <string>

#include "main/lx/Image.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "ui/TapHandler.h"

// The frame the windows over Home share: a dim layer over the screen (a tap closes), a window
// of three pieces scaled to the screen, picture tiles, a spinner, the empty and error parts and
// a close cross, fades in on show, and one GET at a time with the login token. Every close
// reports "win-close" {}, also when the window was not on screen; a tapped tile closes the
// window and then reports "point-select" {type, data}.
class ArrivalWindow : public platform::Container, public platform::DesignBound {
public:
    static constexpr double FADE_TIME = 0.1;
    static constexpr double WINDOW_LAG = 1.0 / 12;
    static constexpr double DIM_ALPHA = 0.15;
    // The design height of a single picture tile.
    static constexpr double TILE_HEIGHT = 643;

    ArrivalWindow();
    ~ArrivalWindow() override;
    void onDesignBuilt() override;

    // width and height: the screen; scale: width / 640.
    virtual void init(double width, double height, double visibleHeight, double scale);
    virtual void build(const std::string& url) = 0;
    virtual void showMe(double delay = 0);
    // Closes at once (the delay is not used) and reports "win-close" {}.
    virtual void hideMe(double delay = 0);

    bool wasLaunched() const { return wasLaunched_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }
    int winStartY() const { return winStartY_; }
    bool loading() const { return loader_ != nullptr; }

    const std::shared_ptr<platform::Container>& windowLayer() const { return winHolder; }
    const std::shared_ptr<platform::Container>& dimLayer() const { return bgHolder; }

    std::shared_ptr<platform::DisplayObject> top;
    std::shared_ptr<platform::DisplayObject> middle;
    std::shared_ptr<platform::DisplayObject> bottom;
    std::shared_ptr<platform::DisplayObject> preloader_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> error_mc;
    std::shared_ptr<platform::DisplayObject> cross_btn;

protected:
    // The GET of url with the variable token (a "[token]" in the url stays as it is).
    void startRequest(const std::string& url);
    void cancelRequest();
    virtual void answerArrived(int status, const std::string& body) = 0;
    virtual void requestFailed() = 0;
    // Spinner shown, error and empty parts hidden, the request dropped.
    virtual void resetContent();
    // The window's own layout between the scaling and the centring: answers the bottom piece's y.
    virtual double placeBottom() = 0;
    // The tiles' heights times factor (the window is taller than the screen).
    virtual void shrinkTiles(double factor) = 0;

    // A tile's "point-select": the window closes, then reports its item.
    void tileTapped(const std::string& type, const platform::JsonValue& item);
    // A tile of the design (class Image), its taps sent to onTap.
    std::shared_ptr<Image> findTile(const std::string& name, std::function<void(Image&)> onTap);
    // The item's title upper-cased and cut to the caption's one line, its picture loading.
    static void fillTile(Image& tile, const platform::JsonValue& item, Image::Sizing sizing);
    static void clearTile(Image& tile);
    // Today's month (JAN..DEC) and day in the date block's fields.
    static void showToday(platform::DisplayObject& block);
    // The index of the next pick among n: nearest to (n - 1) x u, drawn again while it equals
    // previous; 0 for a single item.
    static int drawIndex(std::size_t n, int previous);
    // A button of a part, with a pressed look when the design gives one.
    void onTap(TapHandler& handler, const std::shared_ptr<platform::DisplayObject>& part,
               std::function<void()> action);
    static void enableButton(const std::shared_ptr<platform::DisplayObject>& button, bool on);
    // The first part of that name in the window.
    std::shared_ptr<platform::DisplayObject> part(const std::string& path) const;

    std::shared_ptr<platform::Container> bgHolder;
    std::shared_ptr<platform::Container> winHolder;
    std::shared_ptr<platform::Shape> dim_;
    int winStartY_ = 0;
    double screenHeight_ = 0;

private:
    void tileTapSent(Image& tile);

    bool wasLaunched_ = false;
    std::shared_ptr<platform::HttpLoader> loader_;
    TapHandler dimTap_;
    TapHandler crossTap_;
};
