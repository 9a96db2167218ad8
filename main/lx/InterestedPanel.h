#pragma once

#include <memory>
#include <string>

#include "main/lx/CallLog.h"
#include "main/lx/MultilineInput.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

// The least inquiry panel of the artwork page: the artwork's name and by-line over a message
// box, waiting below the screen until opened. It keeps its positions and records every call,
// so that the page's use of it can be checked; the full panel replaces this file.
class InterestedPanel : public platform::Container, public platform::DesignBound, public CallLog {
public:
    InterestedPanel();
    void onDesignBuilt() override;

    void setPath(const std::string& path);
    void setWorkName(const std::string& name);
    void setAuthor(const std::string& name);
    void reset();
    void open(double delay = 0);
    void close(double delay = 0);
    void setScaleHeight(double height);
    void setStartY(double y);
    void setEndY(double y);
    void init(double scale);

    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }
    double startY() const { return startY_; }
    double endY() const { return endY_; }

    std::shared_ptr<MultilineInput> input_mc;
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::TextField> name_txt;
    std::shared_ptr<platform::TextField> author_txt;
    std::shared_ptr<platform::DisplayObject> close_btn;

private:
    bool open_ = false;
    std::string path_;
    double startY_ = 0;
    double endY_ = 0;
};
