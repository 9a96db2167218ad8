#include "main/lx/ArthuntMultiwindows.h"

#include "main/BMEvent.h"
#include "main/Later.h"

ArthuntMultiwindows::ArthuntMultiwindows() : StandInOverlay("Art hunt windows") {}

void ArthuntMultiwindows::setInfo(int index, const std::string& htmlText) {
    record("setInfo", {describe(index), htmlText});
    if (index >= 0 && index < static_cast<int>(info_.size())) info_[index] = htmlText;
}

const std::string& ArthuntMultiwindows::info(int index) const {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(info_.size()) ? info_[index] : none;
}

void ArthuntMultiwindows::showWindow(int index, double delay) {
    record("showWindow", {describe(index), describe(delay)});
    Later::run(static_cast<const platform::DisplayObject*>(this), delay, [this, index] {
        shown_ = index;
        setVisible(true);
    });
}

void ArthuntMultiwindows::closeWindows() {
    record("closeWindows");
    shown_ = -1;
    setVisible(false);
}

void ArthuntMultiwindows::pressWindowButton(int index) {
    static const char* codes[] = {"intro", "found-one", "found-all", "prize", "need-to-login"};
    if (index < 0 || index > 4) return;
    BMParams params;
    params.set("code", codes[index]);
    BMEvent report(BMEvent::MISC, params);
    dispatchEvent(report);
}
