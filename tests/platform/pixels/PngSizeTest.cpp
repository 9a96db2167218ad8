/*
 * Puts true and false sizes into the header of a valid PNG and checks which ones the decoder
 * accepts. A helper encodes a small picture, overwrites width and height in place and recomputes
 * the header's checksum, so that a bad checksum cannot be the cause of a refusal. The
 * parameterised test runs the listed claims; two plain tests cover a large genuine picture and
 * bytes that are no PNG.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngDecoder.h"
#include "platform/pixels/PngEncoder.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// CRC-32 as PNG defines it, one bit at a time. Subtracting the low bit from zero gives a mask of
// all ones or all zeros, so the polynomial is mixed in just when that bit was set.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A real small PNG whose header is rewritten to claim another size (the CRC made to match), as
// a hostile server would send it.
Bytes claiming(std::uint32_t width, std::uint32_t height) {
    auto pixels = PixelData::create(16, 16, Transparency::Opaque, 0xFF336699);
    Bytes png = PngEncoder::encode(*pixels);
    put32(png, 16, width);
    put32(png, 20, height);
    // After 8 signature bytes and 4 length bytes the chunk type starts at 12; the checksum covers
    // it and the 13 data bytes, 17 in all, and is stored right behind them at 29.
    put32(png, 29, crcOf(png.data() + 12, 17));
    return png;
}

struct SizeCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    bool plausible;
};

void PrintTo(const SizeCase& test, std::ostream* out) {
    *out << test.name;
}

class PngSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngSizeTest, TheHeaderIsCheckedAgainstTheBytesBeforeAnythingIsAllocated) {
    const SizeCase& test = GetParam();
    Bytes png = claiming(test.width, test.height);
    int width = 0, height = 0;
    EXPECT_EQ(PngDecoder::readSize(png, width, height), test.plausible);
    if (test.plausible) {
        EXPECT_EQ(width, static_cast<int>(test.width));
        EXPECT_EQ(height, static_cast<int>(test.height));
    } else {
        EXPECT_EQ(PngDecoder::decode(png), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Claims, PngSizeTest,
                         ::testing::Values(SizeCase{"as_written", 16, 16, true},
                                           SizeCase{"somewhat_larger", 64, 64, true},
                                           SizeCase{"ten_thousand_square", 9999, 9999, false},
                                           SizeCase{"one_huge_row", 2000000000, 1, false},
                                           SizeCase{"zero_width", 0, 16, false},
                                           SizeCase{"beyond_the_pixel_cap", 100000, 100000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One flat colour packs six million pixels into comparatively few bytes, so a plausibility check
// that is too strict about compression would refuse this picture.
TEST(PngSize, LargeRealPicturesStillDecode) {
    auto pixels = PixelData::create(3000, 2000, Transparency::Opaque, 0xFFFFFFFF);
    Bytes png = PngEncoder::encode(*pixels);
    int width = 0, height = 0;
    ASSERT_TRUE(PngDecoder::readSize(png, width, height));
    auto decoded = PngDecoder::decode(png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3000);
    EXPECT_EQ(decoded->height(), 2000);
}

TEST(PngSize, BytesThatAreNoPngHaveNoSize) {
    int width = 0, height = 0;
    EXPECT_FALSE(PngDecoder::readSize(Bytes{}, width, height));
    // Forty bytes are enough for a signature and a header, and 0x89 is the right first byte, so it
    // is the content that has to be rejected.
    EXPECT_FALSE(PngDecoder::readSize(Bytes(40, 0x89), width, height));
}

}  // namespace
