#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/display/Geometry.h"
#include "platform/display/OverlayStack.h"

namespace platform {

class Stage;

// A short notice drawn near the foot of the stage for a moment, above everything else, as a
// phone's toast: how the desktop says that something went to the clipboard. It takes no input.
// A new notice replaces the one shown.
class HostNotice {
public:
    static constexpr double SHOWN_MS = 2000;

    explicit HostNotice(const std::shared_ptr<Stage>& stage);
    ~HostNotice();
    HostNotice(const HostNotice&) = delete;
    HostNotice& operator=(const HostNotice&) = delete;

    void show(const std::string& text);
    bool isShown() const { return shown_; }
    const std::string& text() const { return text_; }
    // Where the notice is drawn, in stage units; empty while hidden.
    Rect box() const;

private:
    void paint(cairo_t* cairo) const;
    void hide();
    void invalidate() const;
    // The widest a line may be.
    static double room(const Stage& stage);

    std::weak_ptr<Stage> stage_;
    Overlay hooks_;
    OverlayId overlay_ = 0;
    std::string text_;
    bool shown_ = false;
};

}  // namespace platform
