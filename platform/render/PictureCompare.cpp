/*
 * Compares pictures pixel by pixel within a tolerance and reports or draws where they differ.
 * checkReference() either writes the reference or loads it and runs comparePictures(); on a
 * failure it saves the drawn picture and the one from differencePicture(). Both comparisons read
 * through Pixels, which supplies ARGB32 data, and count changed pixels per block by the same rule,
 * so for pictures of equal size the red frames mark the very blocks that failed.
 */
#include "platform/render/PictureCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Takes the largest difference over the four stored channels, alpha included: 0xFF102030 against
// 0xFF142030 gives 4, just over the default tolerance of 3.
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
        // The added reference lets the caller destroy the result in both cases without losing the
        // surface it passed in.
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
    // Tests the upper bounds only, so coordinates must start from 0. at() has no check of its own
    // and needs this to hold.
    bool inside(int x, int y) const { return x < width_ && y < height_; }
    std::uint32_t at(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(data_ + y * stride_)[x];
    }

private:
    cairo_surface_t* surface_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    // Points into surface_, and stays valid because this object holds a reference to it until
    // destruction.
    const unsigned char* data_ = nullptr;
};

// A picture cut into square blocks, row by row; the last row and column may be narrower.
class Blocks {
public:
    // A side below 1 becomes 1, which keeps the divisions defined. Counts round up: 40 pixels with
    // side 16 give (40 + 15) / 16 = 3 columns, the last 8 wide. side_ must stay declared before
    // columns_ and rows_, as members are initialised in declaration order.
    Blocks(int width, int height, int side)
        : side_(std::max(1, side)),
          columns_((width + side_ - 1) / side_),
          rows_((height + side_ - 1) / side_) {}
    int side() const { return side_; }
    std::size_t count() const { return static_cast<std::size_t>(columns_) * rows_; }
    // With 3 columns of side 16, pixel (35, 20) is in block 1 * 3 + 2 = 5; left() and top() turn 5
    // back into 32 and 16.
    std::size_t of(int x, int y) const {
        return static_cast<std::size_t>(y / side_) * columns_ + x / side_;
    }
    // A picture without pixels has no blocks, so loops over the blocks don't reach this division
    // by columns_.
    int left(std::size_t block) const { return static_cast<int>(block % columns_) * side_; }
    int top(std::size_t block) const { return static_cast<int>(block / columns_) * side_; }

private:
    int side_;
    int columns_;
    int rows_;
};

constexpr std::uint32_t kRed = 0xFFE0001Bu;

std::uint32_t faded(std::uint32_t pixel) {
    // A light grey of the pixel's brightness, so the layout still reads under the red.
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // Black gives 191 and white 191 + 765 / 12 = 254, so the result stays light and keeps the
    // order of brightness.
    const int grey = 191 + (r + g + b) / 12;
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}

bool write(cairo_surface_t* surface, const std::filesystem::path& path) {
    // A folder that can't be created isn't reported here; the PNG write that follows fails and
    // returns false.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

PictureDifference comparePictures(cairo_surface_t* actual, cairo_surface_t* expected,
                                  PictureTolerance tolerance) {
    PictureDifference result;
    const Pixels a(actual), b(expected);
    result.width = a.width();
    result.height = a.height();
    // Pixels can't be paired across different sizes, so the counts stay at zero and passes() fails
    // through sizesMatch alone.
    if (a.width() != b.width() || a.height() != b.height()) {
        result.sizesMatch = false;
        return result;
    }
    const Blocks blocks(a.width(), a.height(), tolerance.block);
    std::vector<int> counts(blocks.count(), 0);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int difference = channelDifference(a.at(x, y), b.at(x, y));
            result.largestChannelDifference = std::max(result.largestChannelDifference, difference);
            if (difference <= tolerance.channel) continue;
            ++counts[blocks.of(x, y)];
            // The old count is tested, so only the first changed pixel sets the position: the
            // topmost one, and the leftmost in its row.
            if (result.pixelsOverTolerance++ == 0) {
                result.firstX = x;
                result.firstY = y;
            }
        }
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > tolerance.pixelsPerBlock) ++result.blocksOverAllowance;
        // Strictly greater, so the earliest block wins a tie, and without changed pixels the
        // position stays at -1.
        if (counts[i] > result.worstBlockPixels) {
            result.worstBlockPixels = counts[i];
            result.worstBlockX = blocks.left(i);
            result.worstBlockY = blocks.top(i);
        }
    }
    return result;
}

cairo_surface_t* differencePicture(cairo_surface_t* actual, cairo_surface_t* expected,
                                   PictureTolerance tolerance) {
    const Pixels a(actual), b(expected);
    // Width and height are taken separately: 10 x 20 against 20 x 10 gives 20 x 20, and the corner
    // that lies in neither picture is red too.
    const int width = std::max(a.width(), b.width());
    const int height = std::max(a.height(), b.height());
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(data + y * stride); };
    const Blocks blocks(width, height, tolerance.block);
    std::vector<int> counts(blocks.count(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool both = a.inside(x, y) && b.inside(x, y);
            if (both && channelDifference(a.at(x, y), b.at(x, y)) <= tolerance.channel) {
                row(y)[x] = faded(b.at(x, y));
            } else {
                row(y)[x] = kRed;
                ++counts[blocks.of(x, y)];
            }
        }
    }
    // A frame round each failing block, so a few red pixels are found on a large picture.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] <= tolerance.pixelsPerBlock) continue;
        const int left = blocks.left(i), top = blocks.top(i);
        // Cut at the picture's edge: in a picture 40 wide, the block at 32 ends at min(40, 48) - 1
        // = 39.
        const int right = std::min(width, left + blocks.side()) - 1;
        const int bottom = std::min(height, top + blocks.side()) - 1;
        for (int x = left; x <= right; ++x)
            row(top)[x] = row(bottom)[x] = kRed;
        for (int y = top; y <= bottom; ++y)
            row(y)[left] = row(y)[right] = kRed;
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

cairo_surface_t* loadPngPicture(const std::filesystem::path& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_surface_t* argb = asArgb(loaded);
    // asArgb() gave argb a reference of its own, so it survives this even when both are the same
    // surface.
    cairo_surface_destroy(loaded);
    return argb;
}

bool rewriteReferencesRequested() {
    const char* value = std::getenv("EASELRY_WRITE_REFERENCES");
    // Only the exact text 1 turns rewriting on; an unset variable or another value leaves it off.
    return value && std::string(value) == "1";
}

ReferenceCheck checkReference(cairo_surface_t* actual, const std::filesystem::path& reference,
                              const std::filesystem::path& output, PictureTolerance tolerance,
                              bool rewrite) {
    ReferenceCheck check;
    if (rewrite) {
        // Nothing is compared in this mode, so the check fails only when the reference can't be
        // written.
        check.passed = write(actual, reference);
        check.message = (check.passed ? "wrote the reference " : "cannot write the reference ") +
                        reference.string();
        return check;
    }
    cairo_surface_t* expected = loadPngPicture(reference);
    // A missing or unreadable reference fails the check, since passed starts out false.
    if (!expected) {
        check.message = "no reference picture at " + reference.string() +
                        " (EASELRY_WRITE_REFERENCES=1 writes it)";
        return check;
    }
    const PictureDifference difference = comparePictures(actual, expected, tolerance);
    if (difference.passes()) {
        cairo_surface_destroy(expected);
        check.passed = true;
        return check;
    }
    check.actualPath = output;
    // Appending keeps a dot in the output name: a.b becomes a.b.png, where replacing the extension
    // would give a.png.
    check.actualPath += ".png";
    check.differencePath = output;
    check.differencePath += "-diff.png";
    write(actual, check.actualPath);
    cairo_surface_t* picture = differencePicture(actual, expected, tolerance);
    write(picture, check.differencePath);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(expected);
    std::string what;
    if (!difference.sizesMatch) {
        what = "the size differs from " + reference.string();
    } else {
        const std::string side = std::to_string(tolerance.block);
        what = std::to_string(difference.blocksOverAllowance) + " blocks of " + side + " x " +
               side + " differ from " + reference.string() + ": more than " +
               std::to_string(tolerance.pixelsPerBlock) + " pixels off by more than " +
               std::to_string(tolerance.channel) + " (" +
               std::to_string(difference.pixelsOverTolerance) + " pixels in all, largest " +
               std::to_string(difference.largestChannelDifference) + "; the worst block at " +
               std::to_string(difference.worstBlockX) + "," +
               std::to_string(difference.worstBlockY) + " holds " +
               std::to_string(difference.worstBlockPixels) + ")";
    }
    check.message = what + "; drawn: " + check.actualPath.string() +
                    "; difference: " + check.differencePath.string();
    return check;
}

}  // namespace platform
