#pragma once

namespace platform {

// What happened to the app's window, as far as the app's foreground is concerned.
enum class WindowChange { FocusGained, FocusLost, Minimised, Restored };

// Turns the window's focus and minimise changes into the app's foreground and background
// reports (Application::activate and deactivate on the installed application). The app is in
// the foreground while its window has the focus and is not minimised, whatever order the
// window system reports the two in; it starts there, as the application does.
class ForegroundTracker {
public:
    void apply(WindowChange change);
    bool inForeground() const { return focused_ && !minimised_; }

private:
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace platform
