#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/StandInOverlay.h"

// Stand-in of the art hunt's five message windows (0 intro, 1 found one, 2 found all, 3 prize, 4
// need to log in): keeps which window shows and its text, and records its calls. Each window
// reports "misc" {code} when its button is pressed.
class ArthuntMultiwindows : public StandInOverlay {
public:
    ArthuntMultiwindows();

    static constexpr int INTRO = 0;
    static constexpr int FOUND_ONE = 1;
    static constexpr int FOUND_ALL = 2;
    static constexpr int PRIZE = 3;
    static constexpr int NEED_TO_LOGIN = 4;

    void setInfo(int index, const std::string& htmlText);
    void showWindow(int index, double delay = 0);
    void closeWindows();
    // The window on screen, -1 for none.
    int shownWindow() const { return shown_; }
    const std::string& info(int index) const;
    // A window's button: reports "misc" with its code.
    void pressWindowButton(int index);

private:
    int shown_ = -1;
    std::vector<std::string> info_ = std::vector<std::string>(5);
};
