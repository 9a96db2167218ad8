/*
 * Finds the message windows in the design and routes calls by index to them through window(),
 * which gives null both for an index out of range and for a window the design lacks, so callers
 * need one test. Body and sub-text are also stored here for reading back. Reports travel the other
 * way, from a window through its listener to the holder's own listeners.
 */
#include "main/lx/ArthuntMultiwindows.h"

#include "main/BMEvent.h"
#include "main/lx/WorkInfoWin2.h"
#include "platform/design/DesignChild.h"

ArthuntMultiwindows::ArthuntMultiwindows() = default;

void ArthuntMultiwindows::onDesignBuilt() {
    for (std::size_t i = 0; i < COUNT; ++i) {
        // Design names count from 1 and indexes from 0: index 3 looks up "win4_mc" and gets the
        // code "prize".
        auto win = platform::child<WorkInfoWin2>(*this, "win" + std::to_string(i + 1) + "_mc");
        windows_[i] = win;
        if (!win) continue;
        win->setCode(CODES[i]);
        win->setVisible(false);
        win->addEventListener(BMEvent::MISC, [this](platform::Event& event) {
            // A copy is sent on, because the event itself is still being dispatched by the window.
            if (auto* report = dynamic_cast<BMEvent*>(&event)) dispatchEvent(*report->clone());
        });
    }
}

std::shared_ptr<WorkInfoWin2> ArthuntMultiwindows::window(int index) const {
    if (index < 0 || index >= static_cast<int>(COUNT)) return nullptr;
    return windows_[static_cast<std::size_t>(index)];
}

const std::string& ArthuntMultiwindows::info(int index) const {
    static const std::string none;
    // The range test in window() comes before the array access, and the static empty string gives
    // the returned reference something lasting to refer to.
    return window(index) ? info_[static_cast<std::size_t>(index)] : none;
}

const std::string& ArthuntMultiwindows::info2(int index) const {
    static const std::string none;
    return window(index) ? info2_[static_cast<std::size_t>(index)] : none;
}

void ArthuntMultiwindows::setInfo(int index, const std::string& html) {
    auto win = window(index);
    if (!win) return;
    // Stored only when the window exists, so info() stays empty for a window the design lacks.
    info_[static_cast<std::size_t>(index)] = html;
    win->setInfo(html);
}

void ArthuntMultiwindows::setInfo2(int index, const std::string& html) {
    auto win = window(index);
    if (!win) return;
    info2_[static_cast<std::size_t>(index)] = html;
    win->setInfo2(html);
}

void ArthuntMultiwindows::setHeader(int index, const std::string& text) {
    if (auto win = window(index)) win->setHeader(text);
}

void ArthuntMultiwindows::enableWindowButton(int index, bool on) {
    if (auto win = window(index)) win->enableWindowButton(on);
}

void ArthuntMultiwindows::showWindow(int index, double delay) {
    auto win = window(index);
    if (!win) return;
    // The holder must be visible for its window to be seen; closeWindows hides the windows and
    // leaves the holder as it is.
    setVisible(true);
    win->showMe(delay);
}

void ArthuntMultiwindows::closeWindows() {
    for (const auto& win : windows_)
        if (win) win->hideMe();
}

void ArthuntMultiwindows::init(double width, double height, double visibleHeight, double scale) {
    for (const auto& win : windows_)
        if (win) win->init(width, height, visibleHeight, scale);
}

int ArthuntMultiwindows::shownWindow() const {
    // Searched from the top index down: with windows 0 and 3 both visible the result is 3.
    for (int i = static_cast<int>(COUNT) - 1; i >= 0; --i)
        if (windows_[static_cast<std::size_t>(i)] &&
            windows_[static_cast<std::size_t>(i)]->visible())
            return i;
    return -1;
}
