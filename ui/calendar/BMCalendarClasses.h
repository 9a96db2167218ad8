#pragma once

#include "platform/design/DesignLibrary.h"

// Binds the month calendar's classes to the class names its design symbols give.
class BMCalendarClasses {
public:
    BMCalendarClasses() = delete;
    static void registerAll(platform::DesignLibrary& library = platform::DesignLibrary::instance());
};
