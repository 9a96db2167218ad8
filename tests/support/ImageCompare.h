#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/PictureCompare.h"

namespace testsupport {

using ImageDifference = platform::PictureDifference;

inline ImageDifference compareSurfaces(cairo_surface_t* actual, cairo_surface_t* expected,
                                       int channelTolerance) {
    return platform::comparePictures(actual, expected, channelTolerance);
}

// Passes when the picture matches the committed PNG at referencePath within the tolerance (the
// default lets font hinting pass and fails on a moved layout). On a mismatch the picture drawn
// and a difference picture are written under the build's test-output folder and the failure
// names both. With EASELRY_WRITE_REFERENCES=1 the reference is written instead (look at it
// before committing it).
::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               platform::PictureTolerance tolerance = {});
::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               int channelTolerance, int allowedPixels);

// Loads a PNG as an ARGB32 surface (null on failure); the caller destroys it.
inline cairo_surface_t* loadPng(const std::string& path) {
    return platform::loadPngPicture(path);
}

}  // namespace testsupport
