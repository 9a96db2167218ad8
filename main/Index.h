#pragma once

// The app-wide feature switches. The class of the older app's document object; here it only holds
// these flags. Each starts with the older app's value and is set once at start-up, in the order
// the controller's and the document object's construction give, and never changes afterwards.
class Index {
public:
    // Image-search services of the photo road.
    inline static bool USE_CAMFIND = true;
    inline static bool USE_CAMFIND_FIRST = true;
    inline static bool USE_CATCHOOM = true;
    // iOS behaviour (photo size, link arguments, store links, menu entries).
    inline static bool IOS_VERSION = false;
    // Desktop test mode: fixed 480 x 800 layout, file browser instead of the camera.
    inline static bool LOCAL_MODE = false;
    inline static bool LOAD_EXTERNAL_MONU_DATA = true;
    // The controller starts the device's location updates itself.
    inline static bool USE_GEO = true;
    // Swipe between pages.
    inline static bool HORIZONTAL_SCROLL = true;

    // Back to the older app's values (between tests).
    static void resetSwitches();
};
