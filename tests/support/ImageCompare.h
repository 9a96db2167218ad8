#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// How two ARGB32 pictures differ: pixels whose largest channel difference exceeds the
// tolerance, and the largest difference seen.
struct ImageDifference {
    bool sizesMatch = true;
    int width = 0;
    int height = 0;
    int pixelsOverTolerance = 0;
    int largestChannelDifference = 0;
    int firstX = -1;  // the first pixel over the tolerance
    int firstY = -1;
};

ImageDifference compareSurfaces(cairo_surface_t* actual, cairo_surface_t* expected,
                                int channelTolerance);

// Passes when at most allowedPixels pixels differ by more than channelTolerance in a channel
// from the PNG at referencePath. With EASELRY_WRITE_REFERENCES=1 in the environment a missing
// reference is written from actual (then inspect it by eye before keeping it).
::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               int channelTolerance, int allowedPixels = 0);

// Loads a PNG as an ARGB32 surface (null on failure); the caller destroys it.
cairo_surface_t* loadPng(const std::string& path);

}  // namespace testsupport
