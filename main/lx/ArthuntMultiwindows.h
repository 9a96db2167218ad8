#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

class WorkInfoWin2;

// The art hunt's five message windows, above all pages: 0 the announcement to a signed-in user,
// 1 one more artwork found, 2 all found, 3 the prize, 4 the announcement to a guest. Each
// window's button closes it and reports "misc" {code}; the holder passes those reports on
// unchanged. Every operation with an index outside 0..4 does nothing.
class ArthuntMultiwindows : public platform::Container, public platform::DesignBound {
public:
    static constexpr int INTRO = 0;
    static constexpr int FOUND_ONE = 1;
    static constexpr int FOUND_ALL = 2;
    static constexpr int PRIZE = 3;
    static constexpr int NEED_TO_LOGIN = 4;
    static constexpr std::size_t COUNT = 5;
    static constexpr std::array<const char*, COUNT> CODES{"intro", "found-one", "found-all",
                                                          "prize", "need-to-login"};

    ArthuntMultiwindows();
    void onDesignBuilt() override;

    void setInfo(int index, const std::string& html);
    void setInfo2(int index, const std::string& html);
    void setHeader(int index, const std::string& text);
    void enableWindowButton(int index, bool on);
    void showWindow(int index, double delay = 0);
    // Hides all five, in index order.
    void closeWindows();
    void init(double width, double height, double visibleHeight, double scale);

    // The window at index, or null.
    std::shared_ptr<WorkInfoWin2> window(int index) const;
    // The visible window with the highest index, -1 for none.
    int shownWindow() const;
    // The body and sub-text last set, as given.
    const std::string& info(int index) const;
    const std::string& info2(int index) const;

private:
    std::array<std::shared_ptr<WorkInfoWin2>, COUNT> windows_;
    std::array<std::string, COUNT> info_;
    std::array<std::string, COUNT> info2_;
};
