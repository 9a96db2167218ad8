#pragma once

#include "platform/design/DesignLibrary.h"

// Binds the base toolkit's classes (the zoom viewer, the video overlay, the picture tiles and
// slider, the spinner and the radio button) to the class names their design symbols give.
class ToolkitBaseClasses {
public:
    ToolkitBaseClasses() = delete;
    static void registerAll(platform::DesignLibrary& library = platform::DesignLibrary::instance());
};
