/*
 * Checks Base64 in both directions against fixed vectors, binary data and malformed text, where
 * decoding returns an optional that is empty on failure.
 */
#include "platform/pixels/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Base64, EncodesTheStandardVectors) {
    struct Case {
        std::string plain, encoded;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::encode(c.plain), c.encoded) << c.plain;
        auto decoded = Base64::decode(c.encoded);
        // Asserted, not merely expected, because the next line dereferences the optional.
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 63u, 64u, 65u, 256u}) {
        Bytes data(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        std::string text = Base64::encode(data);
        // Three bytes make four characters and a partial group is padded to a full one: 64 and 65
        // bytes both give 88 characters.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        auto back = Base64::decode(text);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, data) << length;
    }
}

// Whitespace is skipped wherever it stands, and final padding may be left out entirely.
TEST(Base64, AcceptsLineBreaksAndMissingPadding) {
    struct Case {
        std::string text, plain;
    };
    const std::vector<Case> cases = {
        {"Zm9v\nYmFy", "foobar"},
        {"Zm9v\r\nYmE=\r\n", "fooba"},
        {" Zg== ", "f"},
        {"Zg", "f"},
        {"Zm8", "fo"},
    };
    for (const Case& c : cases) {
        auto decoded = Base64::decode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain) << c.text;
    }
}

// A lone Z carries six bits, too few for a byte. Padding that is present must be complete and
// last, so "Zg=" and "Zg==Zg==" both fail, and the URL alphabet's minus sign is refused.
TEST(Base64, RejectsTextThatIsNotBase64) {
    for (std::string text :
         {"Zm9v!", "Z", "Zm9vY", "Zg=", "Z===", "Zg==Zg==", "=Zg=", "Zm-v", "Zm9v\x01", "Zm=v"}) {
        EXPECT_FALSE(Base64::decode(text).has_value()) << text;
    }
}

}  // namespace
