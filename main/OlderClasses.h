#pragma once

namespace platform {
class DesignLibrary;
}

// Binds the older guide's classes to the design, so that the base controller can be built from
// its own design ("Main" in design/older.xml). The art app never builds it.
class OlderClasses {
public:
    static void registerAll(platform::DesignLibrary& library);
};
