#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace platform {

// How two pictures differ: the pixels whose largest channel difference exceeds the tolerance,
// and the largest difference seen.
struct PictureDifference {
    bool sizesMatch = true;
    int width = 0;
    int height = 0;
    int pixelsOverTolerance = 0;
    int largestChannelDifference = 0;
    int firstX = -1;  // the first pixel over the tolerance
    int firstY = -1;
};

// What a reference comparison lets pass. Font hinting moves a few pixels of a glyph edge by a
// little; a layout moved by one pixel changes every edge on the screen by a lot.
struct PictureTolerance {
    int channel = 48;
    // Pixels over the channel tolerance that still pass; below 0, one in 5000 of the picture.
    int pixels = -1;

    int allowedPixels(int width, int height) const;
};

PictureDifference comparePictures(cairo_surface_t* actual, cairo_surface_t* expected,
                                  int channelTolerance);

// The expected picture faded to a light grey, with every pixel over the tolerance in red; the
// caller destroys it. Sizes that differ give the larger of both, the missing part red.
cairo_surface_t* differencePicture(cairo_surface_t* actual, cairo_surface_t* expected,
                                   int channelTolerance);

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
