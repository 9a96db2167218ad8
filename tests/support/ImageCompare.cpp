#include "tests/support/ImageCompare.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {

namespace {

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int da = static_cast<int>((a >> shift) & 0xFF), db = static_cast<int>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(da - db));
    }
    return largest;
}

cairo_surface_t* asArgb(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        return cairo_surface_reference(surface);
    }
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(copy);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    return copy;
}

}  // namespace

cairo_surface_t* loadPng(const std::string& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_surface_t* argb = asArgb(loaded);
    cairo_surface_destroy(loaded);
    return argb;
}

ImageDifference compareSurfaces(cairo_surface_t* actual, cairo_surface_t* expected,
                                int channelTolerance) {
    ImageDifference result;
    cairo_surface_t* a = asArgb(actual);
    cairo_surface_t* b = asArgb(expected);
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    result.width = cairo_image_surface_get_width(a);
    result.height = cairo_image_surface_get_height(a);
    if (result.width != cairo_image_surface_get_width(b) ||
        result.height != cairo_image_surface_get_height(b)) {
        result.sizesMatch = false;
    } else {
        int strideA = cairo_image_surface_get_stride(a),
            strideB = cairo_image_surface_get_stride(b);
        const unsigned char* dataA = cairo_image_surface_get_data(a);
        const unsigned char* dataB = cairo_image_surface_get_data(b);
        for (int y = 0; y < result.height; ++y) {
            auto* rowA = reinterpret_cast<const std::uint32_t*>(dataA + y * strideA);
            auto* rowB = reinterpret_cast<const std::uint32_t*>(dataB + y * strideB);
            for (int x = 0; x < result.width; ++x) {
                int difference = channelDifference(rowA[x], rowB[x]);
                result.largestChannelDifference =
                    std::max(result.largestChannelDifference, difference);
                if (difference <= channelTolerance) continue;
                if (result.pixelsOverTolerance++ == 0) {
                    result.firstX = x;
                    result.firstY = y;
                }
            }
        }
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return result;
}

::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               int channelTolerance, int allowedPixels) {
    cairo_surface_t* expected = loadPng(referencePath);
    if (!expected) {
        const char* write = std::getenv("EASELRY_WRITE_REFERENCES");
        if (write && std::string(write) == "1" && !std::filesystem::exists(referencePath)) {
            cairo_surface_write_to_png(actual, referencePath.c_str());
            return ::testing::AssertionFailure()
                   << "wrote a new reference " << referencePath << "; inspect it, then run again";
        }
        return ::testing::AssertionFailure() << "no reference picture at " << referencePath;
    }
    ImageDifference difference = compareSurfaces(actual, expected, channelTolerance);
    cairo_surface_destroy(expected);
    if (!difference.sizesMatch)
        return ::testing::AssertionFailure() << "size differs from " << referencePath;
    if (difference.pixelsOverTolerance > allowedPixels) {
        std::string failed = referencePath + ".actual.png";
        cairo_surface_write_to_png(actual, failed.c_str());
        return ::testing::AssertionFailure()
               << difference.pixelsOverTolerance << " pixels differ by more than "
               << channelTolerance << " (largest " << difference.largestChannelDifference
               << ", first at " << difference.firstX << "," << difference.firstY
               << "); the picture drawn is at " << failed;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
