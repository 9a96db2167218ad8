#pragma once

#include <memory>
#include <string>

#include "main/lx/MultilineInput.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

// The inquiry panel of the artwork page: the artwork's name and by-line over a message box. It
// waits below the screen, slides up when opened, and shows how the box's send went: sending,
// sent (with the user's name) or failed. The box sends the inquiry itself; the panel only
// follows its reports.
class InterestedPanel : public platform::Container, public platform::DesignBound {
public:
    enum class Look { Input, Sending, Sent, Error };

    static constexpr double SLIDE_SECONDS = 0.25;
    static constexpr double BUTTON_SECONDS = 0.125;
    // The close button takes touches this long after the opening started.
    static constexpr double BUTTON_LIVE_SECONDS = 1.0 / 6 + 0.125;
    static constexpr double INPUT_SHARE = 0.65;

    InterestedPanel();
    ~InterestedPanel() override;
    void onDesignBuilt() override;

    void setPath(const std::string& path);
    void setWorkName(const std::string& name);
    void setAuthor(const std::string& name);
    void reset();
    void open(double delay = 0);
    void close(double delay = 0);
    // The panel's height in design units, the close button's included.
    void setScaleHeight(double height);
    void setStartY(double y);
    // The panel moves there at once.
    void setEndY(double y);
    void init(double scale);

    bool isOpen() const { return open_; }
    Look look() const { return look_; }
    const std::string& path() const { return path_; }
    double startY() const { return _startY; }
    double endY() const { return _endY; }

    std::shared_ptr<MultilineInput> input_mc;
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::TextField> name_txt;
    std::shared_ptr<platform::TextField> author_txt;
    std::shared_ptr<platform::DisplayObject> loading_mc;
    std::shared_ptr<platform::DisplayObject> sent_mc;
    std::shared_ptr<platform::DisplayObject> error_mc;
    std::shared_ptr<platform::DisplayObject> zoom_btn;

private:
    void showLook(Look look);

    bool open_ = false;
    Look look_ = Look::Input;
    std::string path_;
    double _startY = 0;
    double _endY = 0;
    TapHandler closeTap_;
};
