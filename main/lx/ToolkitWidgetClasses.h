#pragma once

#include "platform/design/DesignLibrary.h"

// Binds the toolkit widgets' classes (tab bars and strips, the message box, the pop-up windows
// and the month calendar) to the class names their design symbols give.
class ToolkitWidgetClasses {
public:
    ToolkitWidgetClasses() = delete;
    static void registerAll(platform::DesignLibrary& library = platform::DesignLibrary::instance());
};
