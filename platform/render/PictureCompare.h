#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace platform {

// What a reference comparison lets pass. The renderer draws the same picture from the same tree
// on one set of libraries; what differs between runs is antialiasing rounding of a level or two
// at an edge. So a pixel counts as changed when a channel moves by more than a few levels, and
// the changed pixels are counted per square block: a recoloured icon, a missing chevron or one
// letter changed fills a block with changed pixels, where rounding leaves a stray pixel at most.
struct PictureTolerance {
    // The largest channel difference that still reads as the same pixel.
    int channel = 3;
    // The side of the square blocks, in pixels, the changed pixels are counted in.
    int block = 16;
    // Changed pixels one block may hold and still pass.
    int pixelsPerBlock = 0;
};

// How two pictures differ: the pixels whose largest channel difference exceeds the tolerance,
// and the blocks that hold more of them than allowed.
struct PictureDifference {
    bool sizesMatch = true;
    int width = 0;
    int height = 0;
    int pixelsOverTolerance = 0;
    int largestChannelDifference = 0;
    int firstX = -1;  // the first pixel over the tolerance
    int firstY = -1;
    int blocksOverAllowance = 0;
    // The block with the most pixels over the tolerance: its top-left and its count.
    int worstBlockX = -1;
    int worstBlockY = -1;
    int worstBlockPixels = 0;

    bool passes() const { return sizesMatch && blocksOverAllowance == 0; }
};

PictureDifference comparePictures(cairo_surface_t* actual, cairo_surface_t* expected,
                                  PictureTolerance tolerance = {});

// The expected picture faded to a light grey, with every pixel over the tolerance in red and
// every block over its allowance framed in red; the caller destroys it. Sizes that differ give
// the larger of both, the missing part red.
cairo_surface_t* differencePicture(cairo_surface_t* actual, cairo_surface_t* expected,
                                   PictureTolerance tolerance = {});

// Loads a PNG as an ARGB32 surface; null when it cannot be read. The caller destroys it.
cairo_surface_t* loadPngPicture(const std::filesystem::path& path);

// A picture held against a committed reference PNG. On a mismatch the picture drawn and the
// difference picture are written as <output>.png and <output>-diff.png. With rewrite on (the
// EASELRY_WRITE_REFERENCES=1 setting) the reference is written instead and the check passes.
struct ReferenceCheck {
    bool passed = false;
    // One line for the tester: what differs and where the pictures are.
    std::string message;
    std::filesystem::path actualPath;
    std::filesystem::path differencePath;
};

ReferenceCheck checkReference(cairo_surface_t* actual, const std::filesystem::path& reference,
                              const std::filesystem::path& output, PictureTolerance tolerance,
                              bool rewrite);
// Whether EASELRY_WRITE_REFERENCES=1 is set.
bool rewriteReferencesRequested();

}  // namespace platform
