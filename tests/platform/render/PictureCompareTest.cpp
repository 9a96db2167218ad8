// The reference comparison against changes a user would see, made on a real reference picture:
// the calendar list (accent dots and tab, row titles, row chevrons on white).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/PictureCompare.h"
#include "tests/support/CaseName.h"

namespace {

using platform::PictureTolerance;

constexpr const char* kCalendar = EASELRY_SOURCE_DIR "/tests/journeys/references/calendar.png";
constexpr std::uint32_t kAccent = 0xF15B29;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Shift 16 gives red, 8 green and 0 blue: channel(0xF15B29, 8) is 0x5B, or 91.
int channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// A rectangle of pixels, right and bottom excluded.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
};

// An opaque picture to make faults on; the calendar's pixels are all opaque, so the stored
// premultiplied value is the colour.
class Picture {
public:
    // A failed load leaves a null surface, so tests assert surface() before they use the pixel
    // methods. The flush lets the pixels be read directly.
    explicit Picture(const char* path) : surface_(platform::loadPngPicture(path)) {
        if (surface_) cairo_surface_flush(surface_);
    }
    ~Picture() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    // The destructor releases the surface, so a copy would release it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    std::uint32_t rgb(int x, int y) const { return row(y)[x] & 0xFFFFFF; }
    void set(int x, int y, std::uint32_t rgb) { row(y)[x] = 0xFF000000u | rgb; }
    // To be called after a batch of set() calls and before cairo uses the surface again, since
    // cairo does not notice direct writes.
    void changed() { cairo_surface_mark_dirty(surface_); }

    // Ink means at least one channel below 240, so the palest antialiased edge pixels count as
    // paper and may lie just outside a box found with it.
    bool ink(int x, int y) const {
        const std::uint32_t c = rgb(x, y);
        return channel(c, 16) < 0xF0 || channel(c, 8) < 0xF0 || channel(c, 0) < 0xF0;
    }
    // The smallest box holding every pixel of the area that is not white.
    Box inkIn(Box area) const {
        // Starts inside out, with left at the area's right edge and right at its left edge, so the
        // first ink pixel sets all four sides. An area without ink returns this inverted box, over
        // which fill() and move() loop zero times.
        Box found{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!ink(x, y)) continue;
                found = {std::min(found.left, x), std::min(found.top, y),
                         std::max(found.right, x + 1), std::max(found.bottom, y + 1)};
            }
        }
        return found;
    }
    // The runs of columns with ink in a band of text: one per letter of a capitals title.
    std::vector<Box> lettersIn(Box band) const {
        // A blank column ends a letter, so touching letters would count as one and a space adds
        // nothing. The boxes keep the full height of the band, which lets rows of two letters be
        // matched by the same y.
        std::vector<Box> letters;
        bool inLetter = false;
        for (int x = band.left; x < band.right; ++x) {
            bool any = false;
            for (int y = band.top; y < band.bottom && !any; ++y)
                any = ink(x, y);
            if (any && !inLetter) letters.push_back({x, band.top, x + 1, band.bottom});
            if (any) letters.back().right = x + 1;
            inLetter = any;
        }
        return letters;
    }
    void fill(Box box, std::uint32_t rgb) {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                set(x, y, rgb);
    }
    // The pixels of the box drawn again moved by (dx, dy), what they leave white.
    void move(Box box, int dx, int dy) {
        // Copied out first because source and target overlap: in a move by one pixel, writing
        // directly would read pixels already overwritten. The white fill must also come before the
        // writing, or it would erase the moved pixels. The target has to lie inside the picture.
        std::vector<std::uint32_t> copy;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                copy.push_back(rgb(x, y));
        fill(box, kWhite);
        // The index follows the same row by row order in which the copy was filled.
        std::size_t i = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                set(x + dx, y + dy, copy[i++]);
    }

private:
    std::uint32_t* row(int y) const {
        unsigned char* data = cairo_image_surface_get_data(surface_);
        // The stride is in bytes, so it is applied before the cast to 32-bit pixels.
        return reinterpret_cast<std::uint32_t*>(data +
                                                y * cairo_image_surface_get_stride(surface_));
    }

    cairo_surface_t* surface_;
};

// The first row: its title "SOFT STONE" and its chevron, in the reference's pixels.
constexpr Box kFirstTitle{55, 230, 330, 264};
constexpr Box kFirstChevron{570, 230, 625, 270};

// Every pixel drawn as a share of the accent over white gets that share of another colour.
void recolourAccent(Picture& picture, std::uint32_t to) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = picture.rgb(x, y);
            // The share is worked out from green, where the accent is 91 and so 164 below white. A
            // green of 173 gives 82 / 164, a share of 0.5.
            const double share = (255.0 - channel(c, 8)) / (255 - channel(kAccent, 8));
            // Below 0.05 a pixel is nearly white; above 1.02 it is darker in green than the accent
            // can be, as black text is with 255 / 164, about 1.55.
            if (share < 0.05 || share > 1.02) continue;
            auto mix = [&](std::uint32_t colour, int shift) {
                return 255.0 - share * (255 - channel(colour, shift));
            };
            // Red and blue must agree with the share found from green. At a share of 0.5 the
            // accent gives red 248 and blue 148; a grey edge pixel of 173 in each channel has the
            // same share but misses red by 75, so it is left alone.
            if (std::abs(channel(c, 16) - mix(kAccent, 16)) > 4 ||
                std::abs(channel(c, 0) - mix(kAccent, 0)) > 4)
                continue;
            std::uint32_t out = 0;
            // Adding 0.5 rounds the value before the cast cuts it off. The clamp is needed because
            // a share may reach 1.02, which takes a channel of 0 to about -5. Half accent
            // recoloured to 0x8B4513 becomes 197, 162, 137.
            for (int shift : {16, 8, 0})
                out |= static_cast<std::uint32_t>(std::clamp(mix(to, shift) + 0.5, 0.0, 255.0))
                       << shift;
            picture.set(x, y, out);
        }
    }
}

// A change to make on a loaded picture, and whether the comparison must still accept the result.
struct Fault {
    const char* name;
    std::function<void(Picture&)> make;
    bool passes;
};

class PictureFaults : public testing::TestWithParam<Fault> {};

TEST_P(PictureFaults, FailTheReferenceWhereAUserWouldSeeThem) {
    const Fault& fault = GetParam();
    Picture reference(kCalendar);
    Picture drawn(kCalendar);
    // Stops here when either picture fails to load, since the faults write straight into its
    // pixels.
    ASSERT_TRUE(reference.surface() && drawn.surface());
    fault.make(drawn);
    drawn.changed();
    const auto difference = platform::comparePictures(drawn.surface(), reference.surface());
    EXPECT_EQ(difference.passes(), fault.passes)
        << difference.blocksOverAllowance << " blocks over, " << difference.pixelsOverTolerance
        << " pixels, largest " << difference.largestChannelDifference << ", worst block at "
        << difference.worstBlockX << "," << difference.worstBlockY << " with "
        << difference.worstBlockPixels;
}

// The second orange is the hard case for colour: 0xF26A2A differs from 0xF15B29 by one step in red
// and blue and by 15 in green, and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    OnTheCalendarList, PictureFaults,
    testing::Values(
        Fault{"the same picture", [](Picture&) {}, true},
        // What rounding at the edges does between runs, everywhere at once.
        Fault{"every pixel off by the channel tolerance",
              [](Picture& p) {
                  const int most = PictureTolerance{}.channel;
                  for (int y = 0; y < p.height(); ++y) {
                      for (int x = 0; x < p.width(); ++x) {
                          // Cycles through the steps from -most to +most, changing from pixel to
                          // pixel. With a tolerance of 2 the cycle is five long: x 3, y 1 gives 5
                          // % 5 - 2 = -2, and the next pixel -1. The clamp keeps white at 255 when
                          // the step is positive.
                          const int step = (x + 2 * y) % (2 * most + 1) - most;
                          std::uint32_t out = 0;
                          for (int shift : {16, 8, 0})
                              out |= static_cast<std::uint32_t>(
                                         std::clamp(channel(p.rgb(x, y), shift) + step, 0, 255))
                                     << shift;
                          p.set(x, y, out);
                      }
                  }
              },
              true},
        Fault{"the accent recoloured brown", [](Picture& p) { recolourAccent(p, 0x8B4513); },
              false},
        Fault{"the accent a neighbouring orange", [](Picture& p) { recolourAccent(p, 0xF26A2A); },
              false},
        Fault{"one row's chevron missing",
              [](Picture& p) { p.fill(p.inkIn(kFirstChevron), kWhite); }, false},
        Fault{"one title moved a pixel right",
              [](Picture& p) { p.move(p.inkIn(kFirstTitle), 1, 0); }, false},
        Fault{"the whole page a pixel lower",
              [](Picture& p) {
                  // The box stops one row short so that its last row lands on the picture's last
                  // row instead of past it. Row 0 is left white.
                  p.move({0, 0, p.width(), p.height() - 1}, 0, 1);
              },
              false},
        // SOFT STONE drawn as SOFT STONF: the F's own pixels over the E, whose bottom bar goes.
        Fault{"one letter changed",
              [](Picture& p) {
                  const auto letters = p.lettersIn(p.inkIn(kFirstTitle));
                  // Guards the indexes below: nine runs are S, O, F, T, S, T, O, N, E, so index 2
                  // is the F and the last is the E. A failed assertion leaves this lambda alone,
                  // and the test body still goes on to compare.
                  ASSERT_EQ(letters.size(), 9u) << "SOFT STONE";
                  const Box f = letters[2], e = letters.back();
                  p.fill(e, kWhite);
                  for (int y = f.top; y < f.bottom; ++y)
                      for (int x = 0; x < f.width(); ++x)
                          p.set(e.left + x, y, p.rgb(f.left + x, y));
              },
              false}),
    testsupport::CaseName());

// Wipes out one chevron and follows the failure through checkReference: the message must name a
// block where the chevron was, and the difference and actual pictures must be on disk.
TEST(PictureCompare, AFailedCheckNamesTheBlocksAndLeavesBothPictures) {
    Picture drawn(kCalendar);
    ASSERT_TRUE(drawn.surface());
    const Box chevron = drawn.inkIn(kFirstChevron);
    drawn.fill(chevron, kWhite);
    drawn.changed();
    const auto output = std::filesystem::path(EASELRY_BINARY_DIR) / "test-output" / "no-chevron";
    const auto check =
        platform::checkReference(drawn.surface(), kCalendar, output, PictureTolerance{}, false);
    EXPECT_FALSE(check.passed);
    EXPECT_NE(check.message.find("blocks of 16 x 16 differ from"), std::string::npos)
        << check.message;
    // The worst block is named where the chevron was.
    const std::string worst = "the worst block at ";
    const auto at = check.message.find(worst);
    ASSERT_NE(at, std::string::npos) << check.message;
    // std::stoi stops at the first character that is not part of the number, so the text after
    // each coordinate does no harm. The comma is searched for from the phrase onwards, so an
    // earlier one in the message is not taken.
    const int blockX = std::stoi(check.message.substr(at + worst.size()));
    const int blockY = std::stoi(check.message.substr(check.message.find(',', at) + 1));
    // Two half-open ranges overlap when each begins before the other ends. A block at 560 covers
    // 560 to 575, so it would touch a chevron starting at 572.
    EXPECT_TRUE(blockX + 16 > chevron.left && blockX < chevron.right) << check.message;
    EXPECT_TRUE(blockY + 16 > chevron.top && blockY < chevron.bottom) << check.message;
    ASSERT_TRUE(std::filesystem::exists(check.differencePath));
    cairo_surface_t* difference = platform::loadPngPicture(check.differencePath);
    ASSERT_TRUE(difference);
    cairo_surface_flush(difference);
    const auto* data = cairo_image_surface_get_data(difference);
    const int stride = cairo_image_surface_get_stride(difference);
    auto pixel = [&](int x, int y) {
        // The mask drops alpha, so the colours compare as plain RGB.
        return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(blockX, blockY), 0xE0001Bu) << "the failing block is framed";
    // Pixel 10, 10 is far from the chevron area, which begins at 570, 230, so no frame is expected
    // there.
    EXPECT_NE(pixel(10, 10), 0xE0001Bu) << "the rest is the reference in grey";
    cairo_surface_destroy(difference);
    EXPECT_TRUE(std::filesystem::exists(check.actualPath));
}

}  // namespace
