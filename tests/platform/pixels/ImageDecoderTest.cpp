/*
 * Builds small pictures in memory, encodes them as JPEG or PNG and checks what the decoders
 * return, so the tests need no image files. JPEG loses detail, so its colours are compared with a
 * tolerance at points well inside flat areas, while PNG is compared pixel by pixel. Damaged input
 * is made by cutting or overwriting good encodings, and must give a null picture. The orientation
 * tests insert a handmade EXIF block into a JPEG and compare the upright decode with the plain
 * one.
 */
#include "platform/pixels/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/ExifOrientation.h"
#include "platform/pixels/JpegDecoder.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PngDecoder.h"
#include "platform/pixels/PngEncoder.h"
#include "tests/platform/pixels/PixelFixtures.h"

using namespace platform;
using pixeltest::near;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG with an EXIF block holding only the orientation tag, placed right after the SOI.
Bytes withOrientation(const Bytes& jpeg, int orientation, bool bigEndian = false) {
    // The TIFF header: a byte order mark, the number 42, and the offset 8 of the first directory,
    // which follows directly. The mark decides how all later numbers are read, so put16 and put32
    // must write in the same order.
    Bytes tiff =
        bigEndian ? Bytes{'M', 'M', 0, 42, 0, 0, 0, 8} : Bytes{'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](unsigned v) {
        if (bigEndian) {
            tiff.push_back(static_cast<std::uint8_t>(v >> 8));
            tiff.push_back(static_cast<std::uint8_t>(v));
        } else {
            tiff.push_back(static_cast<std::uint8_t>(v));
            tiff.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    };
    // Built from two put16 calls, so only the order of the halves is chosen here: the value 1
    // becomes 0 0 0 1 in big-endian order and 1 0 0 0 in little-endian order.
    auto put32 = [&](unsigned v) {
        if (bigEndian) {
            put16(v >> 16), put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF), put16(v >> 16);
        }
    };
    // The directory's fields must be written in exactly this order: the entry count, then tag,
    // type, value count and value, then the offset of the next directory.
    put16(1);       // one entry
    put16(0x0112);  // orientation
    put16(3);       // SHORT
    put32(1);       // count
    // A SHORT value sits in the first two bytes of the four-byte field.
    put16(static_cast<unsigned>(orientation)), put16(0);
    put32(0);  // no next IFD
    // An APP1 marker, two bytes kept for the length, and the EXIF signature with its two zeros.
    // Offsets inside the TIFF part count from after this signature.
    Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length field counts itself but not the two marker bytes. Here the segment is 10 + 26 =
    // 36 bytes, so 34 is stored, high byte first whatever order the TIFF part uses.
    std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    // The first two bytes are the start-of-image marker, which must stay in front; the rest of the
    // JPEG follows the new segment unchanged.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The colours expected in the four quarters of a picture as it is seen after decoding.
struct Corners {
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

// Samples the middle of each quarter, away from the borders where JPEG compression mixes
// neighbouring colours. For 64 x 32 the points are x 16 and 47, y 8 and 23. The label tells the
// cases apart when several go through this function.
void expectCorners(const PixelData& pixels, Corners expected, const std::string& label) {
    int qx = pixels.width() / 4;
    int qy = pixels.height() / 4;
    int fx = pixels.width() - 1 - qx;
    int fy = pixels.height() - 1 - qy;
    EXPECT_TRUE(near(pixels.getPixel(qx, qy), expected.topLeft, 24)) << label << " top-left";
    EXPECT_TRUE(near(pixels.getPixel(fx, qy), expected.topRight, 24)) << label << " top-right";
    EXPECT_TRUE(near(pixels.getPixel(qx, fy), expected.bottomLeft, 24)) << label << " bottom-left";
    EXPECT_TRUE(near(pixels.getPixel(fx, fy), expected.bottomRight, 24))
        << label << " bottom-right";
}

TEST(ImageDecoder, JpegRoundTripKeepsSizeAndColours) {
    auto source = pixeltest::quadrants(64, 32);
    Bytes jpeg = JpegEncoder::encode(*source, 90);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(ImageDecoder::sniff(jpeg), ImageDecoder::Format::Jpeg);
    auto decoded = ImageDecoder::decode(jpeg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 64);
    EXPECT_EQ(decoded->height(), 32);
    EXPECT_FALSE(decoded->transparent());
    expectCorners(*decoded,
                  {pixeltest::kRed, pixeltest::kBlue, pixeltest::kGreen, pixeltest::kWhite},
                  "jpeg");
    // JPEG stores no alpha, so the decoded pixel must come back fully opaque.
    EXPECT_EQ(decoded->getPixel(0, 0) >> 24, 0xFFu);
}

// Runs once without and once with alpha, since the transparency flag must survive the round trip
// as well as the pixels.
TEST(ImageDecoder, PngRoundTripIsExactIncludingAlpha) {
    for (Transparency transparency : {Transparency::Opaque, Transparency::Transparent}) {
        auto source = pixeltest::photoLike(13, 7, transparency);
        // Puts an extreme value in the first pixel: fully transparent in one run, opaque black in
        // the other.
        source->setPixel(0, 0, transparency == Transparency::Transparent ? 0u : 0xFF000000u);
        Bytes png = PngEncoder::encode(*source);
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(ImageDecoder::sniff(png), ImageDecoder::Format::Png);
        auto decoded = ImageDecoder::decode(png);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->transparent(), transparency == Transparency::Transparent);
        // A wrong size must end the test here, because the loops below read pixels by the source's
        // dimensions.
        ASSERT_EQ(decoded->width(), 13);
        ASSERT_EQ(decoded->height(), 7);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 13; ++x) {
                // Partial alpha goes through premultiplied storage twice: one step of rounding.
                ASSERT_TRUE(near(decoded->getPixel(x, y), source->getPixel(x, y), 1))
                    << x << "," << y;
            }
        }
    }
}

// A damaged picture must give null as a whole, not a partly filled one, so cutting off just the
// last 40 bytes of a JPEG is already a failure.
TEST(ImageDecoder, BrokenBytesGiveNoPicture) {
    auto source = pixeltest::photoLike(40, 30);
    Bytes jpeg = JpegEncoder::encode(*source, 80);
    Bytes png = PngEncoder::encode(*source);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A fixed arithmetic pattern instead of random bytes, so a failure repeats identically on the
    // next run.
    Bytes garbage(500);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // These three bytes are enough to look like a JPEG, so the failure has to come from the
    // decoder itself and not from the format check.
    Bytes jpegThenGarbage = {0xFF, 0xD8, 0xFF};
    jpegThenGarbage.insert(jpegThenGarbage.end(), garbage.begin(), garbage.end());
    // The first eight bytes are the whole PNG signature; what follows is not a valid chunk.
    Bytes pngThenGarbage(png.begin(), png.begin() + 8);
    pngThenGarbage.insert(pngThenGarbage.end(), garbage.begin(), garbage.end());
    Bytes jpegBadHeight = jpeg;
    // Zero the SOF0 height: libjpeg refuses an empty frame.
    for (std::size_t i = 0; i + 8 < jpegBadHeight.size(); ++i) {
        // After the two marker bytes come two length bytes and one precision byte, which puts the
        // height at offsets 5 and 6. If the marker were not found, the JPEG would stay intact and
        // its case below would fail.
        if (jpegBadHeight[i] == 0xFF && jpegBadHeight[i + 1] == 0xC0) {
            jpegBadHeight[i + 5] = 0;
            jpegBadHeight[i + 6] = 0;
            break;
        }
    }
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"garbage", garbage},
        {"jpeg signature then garbage", jpegThenGarbage},
        {"png signature then garbage", pngThenGarbage},
        {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"jpeg without its last bytes", Bytes(jpeg.begin(), jpeg.end() - 40)},
        {"jpeg header only", Bytes(jpeg.begin(), jpeg.begin() + 30)},
        {"jpeg with zero height", jpegBadHeight},
        {"png cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
    };
    // The JPEG and PNG decoders are also called directly, so each meets the other's format here
    // and must refuse it with null too.
    for (const Case& c : cases) {
        EXPECT_EQ(ImageDecoder::decode(c.bytes), nullptr) << c.name;
        EXPECT_EQ(ImageDecoder::decodeUpright(c.bytes), nullptr) << c.name;
        EXPECT_EQ(JpegDecoder::decode(c.bytes), nullptr) << c.name;
        EXPECT_EQ(PngDecoder::decode(c.bytes), nullptr) << c.name;
    }
}

// The decoder can shrink by eighths while it decodes. It must pick the smallest number of eighths
// at which both sides reach their minimum, where a minimum of 0 leaves that side free.
TEST(ImageDecoder, JpegDecodesAtTheSmallestScaleThatCoversTheMinimum) {
    struct Case {
        int pictureWidth, pictureHeight;
        int minimumWidth, minimumHeight;
        int width, height;
    };
    // In the second row 4/8 of 800 is exactly 400, which is enough; asking for 401 moves to 5/8
    // and gives 500 x 375. Sizes round up: 801 / 8 is 100.125 and becomes 101. One eighth is the
    // floor, so a minimum of 1 x 1 still gives 100 x 75.
    const std::vector<Case> cases = {
        {800, 600, 0, 0, 800, 600},                                    // no minimum: full size
        {800, 600, 400, 300, 400, 300},                                // exactly 4/8
        {800, 600, 401, 300, 500, 375},                                // one pixel more needs 5/8
        {800, 600, 100, 75, 100, 75},                                  // 1/8
        {800, 600, 1, 1, 100, 75},      {800, 600, 0, 226, 400, 300},  // 3/8 gives 225: too short
        {800, 600, 1000, 0, 800, 600},  // more than the picture: full size, never larger
        {801, 601, 100, 0, 101, 76},    // partial blocks round up
        {600, 800, 300, 0, 300, 400},
    };
    for (const Case& c : cases) {
        auto source =
            PixelData::create(c.pictureWidth, c.pictureHeight, Transparency::Opaque, 0xFF406080);
        Bytes jpeg = JpegEncoder::encode(*source, 50);
        auto decoded = ImageDecoder::decode(jpeg, c.minimumWidth, c.minimumHeight);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width(), c.width)
            << c.pictureWidth << "x" << c.pictureHeight << " at least " << c.minimumWidth << "x"
            << c.minimumHeight;
        EXPECT_EQ(decoded->height(), c.height)
            << c.pictureWidth << "x" << c.pictureHeight << " at least " << c.minimumWidth << "x"
            << c.minimumHeight;
        // The source is one flat colour, so scaling must not change it; the small tolerance covers
        // JPEG rounding.
        EXPECT_TRUE(
            near(decoded->getPixel(decoded->width() / 2, decoded->height() / 2), 0xFF406080, 3));
    }
}

// The two sides differ, so a swapped width and height would show. Bytes that are not a JPEG make
// readSize return false.
TEST(ImageDecoder, ReadsTheStoredSizeFromTheHeader) {
    Bytes jpeg = JpegEncoder::encode(*PixelData::create(33, 21, Transparency::Opaque), 50);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(JpegDecoder::readSize(jpeg, width, height));
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 21);
    EXPECT_FALSE(JpegDecoder::readSize(Bytes{1, 2, 3}, width, height));
}

// The limit applies to each side by itself and includes the limit: 64 x 64 passes, while 1 x 65 is
// refused although it has few pixels.
TEST(ImageDecoder, ALimitedDecodeRefusesAPictureLargerOnEitherSide) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool png;
        bool decoded;
    };
    for (Case c :
         {Case{"png_at_the_limit", 64, 64, true, true}, Case{"png_one_wider", 65, 64, true, false},
          Case{"png_one_taller", 1, 65, true, false},
          Case{"jpeg_at_the_limit", 64, 40, false, true},
          Case{"jpeg_one_wider", 65, 40, false, false},
          Case{"jpeg_one_taller", 40, 65, false, false}}) {
        auto pixels = PixelData::create(c.width, c.height, Transparency::Opaque, 0xFF406080);
        Bytes bytes = c.png ? PngEncoder::encode(*pixels) : JpegEncoder::encode(*pixels, 80);
        int width = 0, height = 0;
        // The size must be readable even for pictures that the limited decode then refuses.
        ASSERT_TRUE(ImageDecoder::readSize(bytes, width, height)) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(ImageDecoder::decodeWithin(bytes, 64) != nullptr, c.decoded) << c.name;
    }
    EXPECT_EQ(ImageDecoder::decodeWithin(Bytes{1, 2, 3}, 64), nullptr);
}

// Each case writes one orientation into the same stored picture and checks where the four colours
// land. Orientations 5, 6 and 8 swap the sides, so 64 x 32 becomes 32 x 64.
TEST(ImageDecoder, UprightDecodeTurnsByTheExifOrientation) {
    // Stored 64 x 32: red | blue over green | white.
    Bytes plain = JpegEncoder::encode(*pixeltest::quadrants(64, 32), 90);
    using namespace pixeltest;
    struct Case {
        int orientation;
        bool bigEndian;
        int width, height;
        Corners corners;
    };
    // Orientation 2 mirrors left and right. Orientation 5 mirrors across the diagonal, so red and
    // white stay while blue and green change places. Orientation 6 appears in both byte orders and
    // must give the same result.
    const std::vector<Case> cases = {
        {1, false, 64, 32, {kRed, kBlue, kGreen, kWhite}},
        {3, false, 64, 32, {kWhite, kGreen, kBlue, kRed}},
        // A quarter turn clockwise: the stored left column becomes the top row.
        {6, false, 32, 64, {kGreen, kRed, kWhite, kBlue}},
        {6, true, 32, 64, {kGreen, kRed, kWhite, kBlue}},
        // A quarter turn anticlockwise: the stored top row becomes the left column.
        {8, false, 32, 64, {kBlue, kWhite, kRed, kGreen}},
        {2, false, 64, 32, {kBlue, kRed, kWhite, kGreen}},
        {5, false, 32, 64, {kRed, kGreen, kBlue, kWhite}},
    };
    for (const Case& c : cases) {
        Bytes jpeg = withOrientation(plain, c.orientation, c.bigEndian);
        // Checks the handmade EXIF block first, so a mistake in it is not taken for a fault in the
        // turning.
        ASSERT_EQ(ExifOrientation::read(jpeg), c.orientation);
        auto upright = ImageDecoder::decodeUpright(jpeg);
        ASSERT_NE(upright, nullptr);
        EXPECT_EQ(upright->width(), c.width) << c.orientation;
        EXPECT_EQ(upright->height(), c.height) << c.orientation;
        expectCorners(*upright, c.corners, "orientation " + std::to_string(c.orientation));
        // The plain decode leaves the stored orientation alone.
        auto stored = ImageDecoder::decode(jpeg);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->width(), 64);
    }
    // A JPEG without an EXIF block reads as 1, the orientation that needs no turn.
    EXPECT_EQ(ExifOrientation::read(plain), 1);
}

// The minimum has to be swapped before the scale is chosen. Taken unswapped, 100 x 200 against the
// stored 800 x 400 would need 4/8 and come out as 200 x 400 upright, twice the expected size on
// both sides.
TEST(ImageDecoder, UprightMinimumSizeIsOfTheTurnedPicture) {
    Bytes jpeg = withOrientation(
        JpegEncoder::encode(*PixelData::create(800, 400, Transparency::Opaque), 50), 6);
    // Upright it is 400 x 800. At least 100 x 200 upright is at least 200 x 100 stored: 2/8.
    auto upright = ImageDecoder::decodeUpright(jpeg, 100, 200);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->width(), 100);
    EXPECT_EQ(upright->height(), 200);
}

}  // namespace
