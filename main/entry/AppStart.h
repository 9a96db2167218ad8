#pragma once

#include <memory>

class IndexLX;

// What both hosts start the same way: the screen size and the document built from the design.
struct AppStart {
    static constexpr int STAGE_WIDTH = 640;
    static constexpr int STAGE_HEIGHT = 1136;

    // Loads the design and builds the document object (plain parts when the design is missing).
    static std::shared_ptr<IndexLX> buildDocument();
    // Home is on screen and no slide runs.
    static bool homeIsOn(const IndexLX& document);
};
