#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/PictureCompare.h"

namespace testsupport {

using ImageDifference = platform::PictureDifference;

// Every pixel over the channel tolerance counts (pixelsOverTolerance); blocks are not asked.
inline ImageDifference compareSurfaces(cairo_surface_t* actual, cairo_surface_t* expected,
                                       int channelTolerance) {
    platform::PictureTolerance tolerance;
    tolerance.channel = channelTolerance;
    return platform::comparePictures(actual, expected, tolerance);
}

// Passes when the picture matches the committed PNG at referencePath within the tolerance (the
// default lets rounding noise pass and fails on any change a user could see). On a mismatch the
// picture drawn and a difference picture are written under the build's test-output folder and the
// failure names both. With EASELRY_WRITE_REFERENCES=1 the reference is written instead (look at it
// before committing it).
::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               platform::PictureTolerance tolerance = {});

// Loads a PNG as an ARGB32 surface (null on failure); the caller destroys it.
inline cairo_surface_t* loadPng(const std::string& path) {
    return platform::loadPngPicture(path);
}

}  // namespace testsupport
