#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

class Image;

// The welcome card of the older home: the user's name, today's date and city, two of today's
// exhibits as picture tiles and the numbers of exhibits and tours, stacked over the whole
// screen. A tap on a tile hides the card and reports "point-select" {data: the exhibit}.
//
// The design gives bg_mc, close_btn, title_mc (uname_txt), titles_mc (date_mc and location_mc,
// each with txt), images_mc (img0 and img1, each with title_txt, info_txt, over_mc and an Image
// img) and nums_mc (num0_mc exhibits, num1_mc tours, each with txt).
class HomePopup : public platform::Container, public platform::DesignBound {
public:
    static constexpr double SHOW_TIME = 1.0 / 6;
    static constexpr double HIDE_TIME = 1.0 / 8;
    static constexpr double PRESS_TIME = 1.0 / 10;
    static constexpr double PRESSED_ALPHA = 0.1;
    static constexpr double ENTRANCE_DROP = 150;

    HomePopup() = default;
    ~HomePopup() override;
    void onDesignBuilt() override;

    // The layout over the screen; only the first call acts.
    void init(double width, double height, double scale);
    void showMe(double delay = 0);
    void hideMe(double delay = 0, bool atOnce = false);

    void setUserName(const std::string& name);
    void setDate(const std::string& date);
    void setLocation(const std::string& location);
    void setExhibitsNum(long long count);
    void setToursNum(long long count);
    void setImage1(const platform::JsonValue& exhibit) { fillHolder(0, exhibit); }
    void setImage2(const platform::JsonValue& exhibit) { fillHolder(1, exhibit); }
    void setNoImage1(bool none) { hideHolder(0, none); }
    void setNoImage2(bool none) { hideHolder(1, none); }

    // "99+" from 100 on.
    static std::string countText(long long count);
    // The design's free height between the blocks, as shares: 0 each when it leaves none.
    const std::array<double, 4>& gapShares() const { return shares_; }

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> close_btn;
    std::shared_ptr<platform::Container> title_mc;
    std::shared_ptr<platform::Container> titles_mc;
    std::shared_ptr<platform::Container> images_mc;
    std::shared_ptr<platform::Container> nums_mc;

    struct Holder {
        std::shared_ptr<platform::Container> part;
        std::shared_ptr<platform::TextField> title;
        std::shared_ptr<platform::TextField> info;
        std::shared_ptr<platform::DisplayObject> over;
        std::shared_ptr<Image> img;
        double startY = 0;
        platform::JsonValue conf;
        bool hidden = false;
    };
    const Holder& holder(std::size_t index) const { return holders_[index]; }

private:
    void fillHolder(std::size_t index, const platform::JsonValue& exhibit);
    void hideHolder(std::size_t index, bool hidden);
    void arrangeHolders();
    void pressHolder(std::size_t index);
    void clickHolder(std::size_t index);
    void releaseHighlights();
    void stopWatchingStage();
    void setLine(const char* name, const std::string& text);
    void setTouchesOn(bool on);
    std::shared_ptr<platform::TextField> numText(const char* name) const;

    std::array<Holder, 2> holders_;
    std::array<TapHandler, 2> holderTaps_;
    std::array<platform::ListenerId, 2> pressListeners_{};
    TapHandler closeTap_;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageUpListener_ = 0;
    std::array<double, 4> shares_{};
    double startY_ = 0;
    bool laidOut_ = false;
    // The key of the delayed call that lets touches in after the entrance.
    char touchKey_ = 0;
};
