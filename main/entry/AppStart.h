#pragma once

#include <memory>

class IndexLX;

// What both hosts start the same way: the screen size and the document built from the design.
struct AppStart {
    static constexpr int STAGE_WIDTH = 640;
    static constexpr int STAGE_HEIGHT = 1136;

    // Loads the design and builds the document object (plain parts when the design is missing);
    // first sets the sweep of what killed runs left behind going.
    static std::shared_ptr<IndexLX> buildDocument();
    // Deletes, off the UI thread, the upload folders and half-written map tiles older than a
    // minute that earlier runs left when they were killed.
    static void sweepLeftovers();
    // Home is on screen and no slide runs.
    static bool homeIsOn(const IndexLX& document);
};
