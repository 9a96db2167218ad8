/*
 * Checks the multipart/form-data bodies that FormData builds, mostly by comparing the finished
 * bytes with text spelled out in the test. Parts are appended, then body() is read or the form is
 * handed to apply(), which writes the method, content type and bytes into an HttpRequest. The
 * boundary is drawn from platform::Random, a source shared by the whole process. Tests that need a
 * known boundary therefore replace that source before they create the form.
 */
#include "ui/FormData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/time/Random.h"

namespace {

using platform::HttpMethod;
using platform::HttpRequest;

std::string asText(const FormData::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A file that cannot be opened gives empty bytes rather than an error, so the caller has to check
// for that. Binary mode keeps CR LF pairs untranslated.
FormData::Bytes readFixture(const std::string& name) {
    std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/tests/ui/fixtures/" + name,
                       std::ios::binary);
    return FormData::Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FormDataTest : public testing::Test {
protected:
    // A constant source left behind would give two forms the same boundary and break
    // BoundaryShapeAndAgreement.
    void TearDown() override { platform::Random::setSource({}); }
    // Makes the next boundary end in "0123456789abcdef".
    void drawCountingBoundary() {
        // Draw n, counted from 0, falls in the middle of slot n of 62: n = 10 gives 10.5 / 62 and
        // picks 'a'. The count runs on across forms and passes 1 at n = 62, so one source serves
        // at most three boundaries of 16 characters.
        platform::Random::setSource([n = 0]() mutable { return (n++ + 0.5) / 62.0; });
    }
};

TEST_F(FormDataTest, BodyMatchesTheFixtureByteForByte) {
    drawCountingBoundary();
    FormData form;
    // A picture whose bytes hold a line end, dashes and zeros, which must pass untouched.
    FormData::Bytes picture = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x0D,
                               0x0A, 0x2D, 0x2D, 0x00, 0xFF, 0xD9};
    form.append("image", picture, "query.jpg");
    form.append("image_request[locale]", "en_US \xc3\xa9", std::nullopt,
                "text/plain;charset=UTF-8");
    form.append("image_request[latitude]", 40.7465);
    form.append("count", -12);

    FormData::Bytes expected = readFixture("multipart-image-and-text-parts.bin");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(asText(form.body()), asText(expected));

    HttpRequest request;
    request.url = "http://127.0.0.1:8765/api/search";
    // The picture passed here leaves the body as it was: the bytes must still equal the fixture.
    HttpRequest& returned = form.apply(request, picture);
    EXPECT_EQ(&returned, &request);
    EXPECT_EQ(request.method, HttpMethod::Post);
    EXPECT_EQ(request.url, "http://127.0.0.1:8765/api/search");
    ASSERT_TRUE(request.body.has_value());
    EXPECT_EQ(request.body->contentType,
              "multipart/form-data; boundary=----EaselryUploadBoundary0123456789abcdef");
    EXPECT_EQ(request.body->bytes, asText(expected));
}

TEST_F(FormDataTest, OneFilePartFromOpeningToClosingDelimiter) {
    FormData form;
    form.append("image", FormData::Bytes{1, 2, 3}, "query.jpg");
    const std::string& b = form.boundary();
    EXPECT_EQ(asText(form.body()), "--" + b +
                                       "\r\nContent-Disposition: form-data; name=\"image\"; "
                                       "filename=\"query.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n"
                                       "\x01\x02\x03\r\n--" +
                                       b + "--\r\n");
}

TEST_F(FormDataTest, PartsWithoutAFileNameCarryOnlyTheirDisposition) {
    struct Case {
        std::optional<std::string> filename;
    };
    // A missing and an empty file name must act alike: the part gets neither a filename nor the
    // Content-Type that was passed in.
    for (const Case& c : {Case{std::nullopt}, Case{std::string()}}) {
        FormData form;
        form.append("language", "en", c.filename, "text/plain;charset=UTF-8");
        const std::string& b = form.boundary();
        EXPECT_EQ(asText(form.body()),
                  "--" + b +
                      "\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nen\r\n--" + b +
                      "--\r\n");
    }
}

TEST_F(FormDataTest, PartsKeepTheOrderOfAppending) {
    FormData form;
    for (const char* name : {"z", "a", "m"})
        form.append(name, name);
    std::string body = asText(form.body());
    std::size_t z = body.find("name=\"z\"");
    std::size_t a = body.find("name=\"a\"");
    std::size_t m = body.find("name=\"m\"");
    // Checking m alone is enough: npos is the largest size_t, so a missing z or a would fail one
    // of the two comparisons below.
    ASSERT_NE(m, std::string::npos);
    EXPECT_LT(z, a);
    EXPECT_LT(a, m);
}

// In names and file names a quote becomes %22, CR becomes %0D and LF becomes %0A, so the text
// stays inside its quotes. In a content type the line ends are dropped instead, which leaves a
// single header line.
TEST_F(FormDataTest, QuotesAndLineBreaksCannotForgeAPart) {
    struct Case {
        const char* name;
        const char* filename;
        const char* contentType;
        const char* header;
    };
    for (Case c : {
             Case{"a\"b", nullptr, "", "name=\"a%22b\"\r\n\r\n"},
             Case{"x\"\r\n\r\ninjected", nullptr, "", "name=\"x%22%0D%0A%0D%0Ainjected\"\r\n\r\n"},
             Case{"image", "evil.jpg\"\r\nContent-Type: text/html", "image/jpeg",
                  "filename=\"evil.jpg%22%0D%0AContent-Type: text/html\"\r\nContent-Type: "
                  "image/jpeg\r\n\r\n"},
             Case{"image", "a.jpg", "image/jpeg\r\nX-Forged: 1",
                  "filename=\"a.jpg\"\r\nContent-Type: image/jpegX-Forged: 1\r\n\r\n"},
         }) {
        FormData form;
        std::optional<std::string> filename;
        // Building a std::string from a null pointer would be undefined, so null stays nullopt.
        if (c.filename) filename = c.filename;
        form.append(c.name, "value", filename, c.contentType);
        std::string body = asText(form.body());
        EXPECT_NE(body.find(c.header), std::string::npos) << body;
        // Exactly one header block: the part's own.
        EXPECT_EQ(body.find("\r\n\r\n"), body.rfind("\r\n\r\n")) << body;
    }
}

TEST_F(FormDataTest, BoundaryShapeAndAgreement) {
    FormData form;
    form.append("token", "abc");
    const std::string& b = form.boundary();
    // Four dashes, 21 fixed letters, then 16 random characters that start at offset 25.
    ASSERT_EQ(b.size(), 4u + 21u + 16u);
    EXPECT_EQ(b.substr(0, 4), "----");
    for (char c : b.substr(4, 21))
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << b;
    for (char c : b.substr(25))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << b;

    HttpRequest request;
    form.apply(request);
    EXPECT_EQ(request.body->contentType, "multipart/form-data; boundary=" + b);
    EXPECT_EQ(form.contentType(), request.body->contentType);
    EXPECT_EQ(asText(form.body()).substr(0, 2 + b.size()), "--" + b);

    FormData other;
    EXPECT_NE(other.boundary(), b);
}

TEST_F(FormDataTest, BoundaryCharactersSpanTheWholeTable) {
    struct Case {
        double draw;
        char character;
    };
    for (Case c : {Case{0.0, '0'}, Case{9.5 / 62, '9'}, Case{10.5 / 62, 'a'}, Case{35.5 / 62, 'z'},
                   Case{36.5 / 62, 'A'}, Case{0.9999999, 'Z'}}) {
        // The character index is the draw times 62, rounded down: 35.5 / 62 gives 35 and 'z',
        // 0.9999999 gives 61 and 'Z'. A constant source repeats that character sixteen times.
        platform::Random::setSource([d = c.draw] { return d; });
        FormData form;
        EXPECT_EQ(form.boundary().substr(25), std::string(16, c.character)) << c.draw;
    }
}

TEST_F(FormDataTest, NumbersTravelAsDecimalText) {
    struct Case {
        double number;
        const char* text;
    };
    for (Case c : {Case{3, "3"}, Case{-74.0052, "-74.0052"}, Case{0.1, "0.1"}, Case{1e21, "1e+21"},
                   Case{-0.0, "0"}}) {
        FormData form;
        form.append("n", c.number);
        std::string body = asText(form.body());
        // The blank line before and the delimiter after pin the whole value, so 0.1 written as
        // 0.10000000000000001 would not match. Negative zero loses its sign.
        EXPECT_NE(body.find(std::string("\r\n\r\n") + c.text + "\r\n--"), std::string::npos)
            << c.text << " in " << body;
    }
}

TEST_F(FormDataTest, NoPartsGivesTheClosingDelimiterAlone) {
    FormData form;
    EXPECT_EQ(asText(form.body()), "--" + form.boundary() + "--\r\n");
}

}  // namespace
