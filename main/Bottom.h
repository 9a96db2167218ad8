#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

// The older guide's bottom bar: the camera button (replaced by a loading indicator with an
// encoding percentage while a photo is on its way), the scanner box above it while a search
// runs, and the navigation buttons. Every tap goes out as a plain event named after the button.
class Bottom : public platform::Container, public platform::DesignBound {
public:
    static constexpr const char* CAMERA = "camera";
    static constexpr const char* MY = "my";
    static constexpr const char* MAP = "map";
    static constexpr const char* CONFIG = "config";
    static constexpr const char* LIKE = "like";
    static constexpr const char* INFO = "info";
    // Bar height as a share of the screen height.
    static constexpr double KY = 190.0 / 1136.0;
    static constexpr double SHOW_TIME = 1.0 / 3.0;
    static constexpr double HIDE_TIME = 1.0 / 6.0;
    static constexpr double BOX_FADE_TIME = 1.0 / 8.0;
    static constexpr double BOX_DROP_TIME = 1.0 / 4.0;
    static constexpr double BOX_DROP = 70;
    // Gap in pixels between the camera button's top and the scanner box.
    static inline int BOX_DX = 10;

    Bottom();
    void onDesignBuilt() override;

    virtual void enableMyButton(bool on);
    void enableInfoButton(bool on);
    // Both answer the time at which the slide ends.
    double showMe(double delay = 0);
    double hideMe(double delay = 0);
    // 0 hides the scanner box; n > 0 shows its design state n.
    void scanner(unsigned state);
    void loading(bool on);
    void encodingAnimation(bool on);
    void encodingStatus(double percent);
    void resizeMe(double width, double height);

    // The photo road's displays: the loading indicator in place of the camera button, the
    // encoding percentage (negative: the animated indicator) and the scanner box's design state
    // (0: hidden).
    void setLoading(bool on) { loading(on); }
    void setEncodingPercent(int percent);
    void setScannerState(int state) { scanner(state > 0 ? static_cast<unsigned>(state) : 0u); }
    bool loading() const { return isLoading(); }
    int encodingPercent() const { return percent_; }

    double scale() const;
    double actualHeight() const;
    double startY() const { return startY_; }
    int scannerState() const { return static_cast<int>(scanner_); }
    bool myButtonEnabled() const { return myOn_; }
    bool infoButtonEnabled() const { return infoOn_; }
    bool isLoading() const { return loading_; }
    bool encodingAnimated() const { return animated_; }
    std::string percentText() const { return perc_txt ? perc_txt->text() : ""; }
    double boxRestingY() const { return boxStartY_; }
    double boxAlpha() const { return boxAlpha_; }

protected:
    void setButton(const std::shared_ptr<platform::DisplayObject>& button, bool on);
    static void setShown(const std::shared_ptr<platform::DisplayObject>& part, bool shown);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> camera_btn;
    std::shared_ptr<platform::DisplayObject> my_btn;
    std::shared_ptr<platform::DisplayObject> info_btn;
    std::shared_ptr<platform::DisplayObject> home_btn;
    std::shared_ptr<platform::DisplayObject> map_btn;
    std::shared_ptr<platform::DisplayObject> config_btn;
    std::shared_ptr<platform::DisplayObject> like_btn;
    std::shared_ptr<platform::DisplayObject> loading_mc;
    std::shared_ptr<platform::Clip> loadingAnimation_;
    std::shared_ptr<platform::TextField> perc_txt;
    std::shared_ptr<platform::DisplayObject> box_mc;
    std::shared_ptr<platform::Clip> boxInner_;
    std::shared_ptr<platform::DisplayObject> title_mc;
    double startY_ = 0;

private:
    void playAnimation();
    void listenTo(const std::shared_ptr<platform::DisplayObject>& button, const char* type);

    double boxAlpha_ = 1;
    double boxStartY_ = 0;
    unsigned scanner_ = 0;
    bool loading_ = false;
    bool animated_ = true;
    bool myOn_ = true;
    bool infoOn_ = true;
    int percent_ = -1;
};
