#include "platform/render/PictureCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int da = static_cast<int>((a >> shift) & 0xFF);
        const int db = static_cast<int>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(da - db));
    }
    return largest;
}

// A reference to the surface when it is ARGB32 already, else an ARGB32 copy.
cairo_surface_t* asArgb(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        return cairo_surface_reference(surface);
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(copy);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    return copy;
}

// Read access to one ARGB32 surface's pixels; outside the picture reads as nothing.
class Pixels {
public:
    explicit Pixels(cairo_surface_t* surface) : surface_(asArgb(surface)) {
        cairo_surface_flush(surface_);
        width_ = cairo_image_surface_get_width(surface_);
        height_ = cairo_image_surface_get_height(surface_);
        stride_ = cairo_image_surface_get_stride(surface_);
        data_ = cairo_image_surface_get_data(surface_);
    }
    ~Pixels() { cairo_surface_destroy(surface_); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x < width_ && y < height_; }
    std::uint32_t at(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(data_ + y * stride_)[x];
    }

private:
    cairo_surface_t* surface_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    const unsigned char* data_ = nullptr;
};

std::uint32_t faded(std::uint32_t pixel) {
    // A light grey of the pixel's brightness, so the layout still reads under the red.
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const int grey = 191 + (r + g + b) / 12;
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}

bool write(cairo_surface_t* surface, const std::filesystem::path& path) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int PictureTolerance::allowedPixels(int width, int height) const {
    return pixels >= 0 ? pixels : width * height / 5000;
}

PictureDifference comparePictures(cairo_surface_t* actual, cairo_surface_t* expected,
                                  int channelTolerance) {
    PictureDifference result;
    const Pixels a(actual), b(expected);
    result.width = a.width();
    result.height = a.height();
    if (a.width() != b.width() || a.height() != b.height()) {
        result.sizesMatch = false;
        return result;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int difference = channelDifference(a.at(x, y), b.at(x, y));
            result.largestChannelDifference = std::max(result.largestChannelDifference, difference);
            if (difference <= channelTolerance) continue;
            if (result.pixelsOverTolerance++ == 0) {
                result.firstX = x;
                result.firstY = y;
            }
        }
    }
    return result;
}

cairo_surface_t* differencePicture(cairo_surface_t* actual, cairo_surface_t* expected,
                                   int channelTolerance) {
    const Pixels a(actual), b(expected);
    const int width = std::max(a.width(), b.width());
    const int height = std::max(a.height(), b.height());
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const bool both = a.inside(x, y) && b.inside(x, y);
            if (both && channelDifference(a.at(x, y), b.at(x, y)) <= channelTolerance) {
                row[x] = faded(b.at(x, y));
            } else {
                row[x] = 0xFFE0001Bu;
            }
        }
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

cairo_surface_t* loadPngPicture(const std::filesystem::path& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_surface_t* argb = asArgb(loaded);
    cairo_surface_destroy(loaded);
    return argb;
}

bool rewriteReferencesRequested() {
    const char* value = std::getenv("EASELRY_WRITE_REFERENCES");
    return value && std::string(value) == "1";
}

ReferenceCheck checkReference(cairo_surface_t* actual, const std::filesystem::path& reference,
                              const std::filesystem::path& output, PictureTolerance tolerance,
                              bool rewrite) {
    ReferenceCheck check;
    if (rewrite) {
        check.passed = write(actual, reference);
        check.message = (check.passed ? "wrote the reference " : "cannot write the reference ") +
                        reference.string();
        return check;
    }
    cairo_surface_t* expected = loadPngPicture(reference);
    if (!expected) {
        check.message = "no reference picture at " + reference.string() +
                        " (EASELRY_WRITE_REFERENCES=1 writes it)";
        return check;
    }
    const PictureDifference difference = comparePictures(actual, expected, tolerance.channel);
    const int allowed = tolerance.allowedPixels(difference.width, difference.height);
    if (difference.sizesMatch && difference.pixelsOverTolerance <= allowed) {
        cairo_surface_destroy(expected);
        check.passed = true;
        return check;
    }
    check.actualPath = output;
    check.actualPath += ".png";
    check.differencePath = output;
    check.differencePath += "-diff.png";
    write(actual, check.actualPath);
    cairo_surface_t* picture = differencePicture(actual, expected, tolerance.channel);
    write(picture, check.differencePath);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(expected);
    std::string what;
    if (!difference.sizesMatch) {
        what = "the size differs from " + reference.string();
    } else {
        what = std::to_string(difference.pixelsOverTolerance) + " pixels differ from " +
               reference.string() + " by more than " + std::to_string(tolerance.channel) +
               " (largest " + std::to_string(difference.largestChannelDifference) + ", first at " +
               std::to_string(difference.firstX) + "," + std::to_string(difference.firstY) + ", " +
               std::to_string(allowed) + " allowed)";
    }
    check.message = what + "; drawn: " + check.actualPath.string() +
                    "; difference: " + check.differencePath.string();
    return check;
}

}  // namespace platform
