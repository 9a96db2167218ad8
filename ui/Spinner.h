#pragma once

#include <memory>

#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"

// Shows or hides a spinner part. A hidden spinner stops, so that a page of loaded pictures draws
// nothing on its own.
inline void showSpinnerPart(const std::shared_ptr<platform::DisplayObject>& spinner, bool shown) {
    if (!spinner) return;
    spinner->setVisible(shown);
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(spinner)) {
        if (shown)
            clip->play();
        else
            clip->stop();
    }
}
