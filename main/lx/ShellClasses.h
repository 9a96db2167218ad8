#pragma once

namespace platform {
class DesignLibrary;
}

// The classes that the shell's design symbols name, bound to the design library, and the
// stand-in symbols of pages and overlays whose own design is not in the library yet.
class ShellClasses {
public:
    // Binds every class that the document object's and the controller's design name.
    static void registerAll(platform::DesignLibrary& library);
    // For each page or overlay class whose symbol no design file defines, a plain symbol that
    // shows the stand-in look; a symbol a design file defines is left as it is.
    static void addMissingSymbols(platform::DesignLibrary& library);
};
