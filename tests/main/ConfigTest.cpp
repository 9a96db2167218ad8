/*
 * Checks how the configuration document is prepared and copied, and how two kinds of record value
 * are read. Preparation puts the server address in place of its placeholder throughout the
 * document, and sections are then looked up by name and copied with changes for a single page.
 * Many values contain characters special to XML, because a replacement has to survive both reading
 * back and serialising. The record tests fix exactly which JSON values count as locked or as a
 * numeric id.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/ConfigDocument.h"
#include "main/Records.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlDocument.h"

namespace {

using platform::JsonValue;
using platform::XmlNode;

// Each row prepares a document and reads one key of one section. The section and key are looked up
// by name, so a key that is commented out reads as empty text.
struct PrepareCase {
    const char* name;
    const char* document;
    const char* server;  // an override, or null
    const char* section;
    const char* key;
    const char* expected;
};

TEST(ConfigPrepare, ServerUrlIsPutInPlaceEverywhereInOnePass) {
    const PrepareCase cases[] = {
        {"element text", "<c><server>http://s</server><a><b>[server-url]/x</b></a></c>", nullptr,
         "a", "b", "http://s/x"},
        {"three in one value",
         "<c><server>http://s</server><a><b>[server-url]|[server-url]|[server-url]</b></a></c>",
         nullptr, "a", "b", "http://s|http://s|http://s"},
        {"CDATA",
         "<c><server>http://s</server><a><b><![CDATA[[server-url]/q?a=1&b=2]]></b></a></c>",
         nullptr, "a", "b", "http://s/q?a=1&b=2"},
        {"the commented-out server is not used",
         "<c><!--<server>http://old</server>--><server>http://s</server><a><b>[server-url]</b></a>"
         "</c>",
         nullptr, "a", "b", "http://s"},
        {"a commented-out key has no effect",
         "<c><server>http://s</server><a><!--<b>[server-url]</b>--></a></c>", nullptr, "a", "b",
         ""},
        {"an override replaces the server",
         "<c><server>http://s</server><a><b>[server-url]</b></a></c>", "http://other:1", "a", "b",
         "http://other:1"},
        {"a server text holding the placeholder does not loop",
         "<c><server>http://s/[server-url]</server><a><b>[server-url]!</b></a></c>", nullptr, "a",
         "b", "http://s/[server-url]!"},
        {"a server text with XML characters keeps the document whole",
         "<c><server>x</server><a><b>[server-url]/p</b></a></c>", "http://s/?a=1&b=<2>", "a", "b",
         "http://s/?a=1&b=<2>/p"},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A null server becomes nullopt, which leaves the document's own server element in charge.
        auto prepared = ConfigDocument::prepare(
            c.document, c.server ? std::optional<std::string>(c.server) : std::nullopt, &error);
        ASSERT_TRUE(prepared) << error;
        EXPECT_EQ(prepared->root().child(c.section).childText(c.key), c.expected);
        // The serialised document may hold the placeholder only when the expected value does. This
        // also covers places the lookup does not reach, such as the commented-out key, whose
        // placeholder must not survive in the output.
        EXPECT_EQ(prepared->toString().find("[server-url]") == std::string::npos,
                  std::string(c.expected).find("[server-url]") == std::string::npos);
    }
}

TEST(ConfigPrepare, AnAttributeValueIsReplacedLikeElementText) {
    auto prepared = ConfigDocument::prepare(
        R"(<c><server>http://s/?a=1&amp;b="2"</server><social><rate><days val="[server-url]"/></rate></social></c>)");
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->root().child("social").child("rate").child("days").attribute("val"),
              "http://s/?a=1&b=\"2\"");
}

TEST(ConfigPrepare, ADocumentThatIsNotWellFormedIsRefused) {
    std::string error;
    // The server element is never closed. Refusal means an empty result together with a filled
    // error text.
    EXPECT_FALSE(ConfigDocument::prepare("<c><server>x</c>", std::nullopt, &error));
    EXPECT_FALSE(error.empty());
}

// In "[[a]]" the match begins at the second bracket, so the outer pair stays and gives "[x]". A
// value of "[a][a]" is not expanded again, and the unfinished "[a" is left alone.
TEST(ConfigReplaceAll, OneLeftToRightPass) {
    struct Case {
        const char* text;
        const char* placeholder;
        const char* value;
        const char* expected;
    };
    for (const Case& c : {Case{"[a][a]", "[a]", "x", "xx"}, Case{"[a]", "[a]", "[a][a]", "[a][a]"},
                          Case{"none", "[a]", "x", "none"}, Case{"[a", "[a]", "x", "[a"},
                          Case{"[[a]]", "[a]", "x", "[x]"}}) {
        EXPECT_EQ(ConfigDocument::replaceAll(c.text, c.placeholder, c.value), c.expected) << c.text;
    }
}

// GoogleTest constructs the fixture anew for each test, so every test works on its own freshly
// parsed document.
class ConfigSections : public ::testing::Test {
protected:
    XmlNode section(const char* name) { return document->root().child(name); }
    std::optional<platform::XmlDocument> document = platform::XmlDocument::parse(
        "<app-config><gallery-info><title>[point-path]</title><point-src>[point-path]</point-src>"
        "</gallery-info><galleries-list><point-src>http://s/galleries/[id]/</point-src>"
        "<other>[id]</other></galleries-list><works-list><src>http://s/w/</src></works-list>"
        "<home><src>http://s/home/</src></home></app-config>");
};

// Title and point-src both hold the placeholder. Only title, the first in document order, is
// filled, and the original section still shows the placeholder afterwards, so the copy shares no
// text with it.
TEST_F(ConfigSections, OnlyTheFirstPlaceholderOfACopyIsFilledAndTheDocumentStaysAsItWas) {
    const XmlNode copy = ConfigDocument::copyReplacingFirst(section("gallery-info"), "[point-path]",
                                                            "http://g/1?a=1&b=<2>");
    EXPECT_EQ(copy.childText("title"), "http://g/1?a=1&b=<2>");
    EXPECT_EQ(copy.childText("point-src"), "[point-path]");
    EXPECT_EQ(section("gallery-info").childText("title"), "[point-path]");
    // The copy serialises to well-formed XML: the value was written into the tree.
    EXPECT_TRUE(platform::XmlDocument::parse(copy.toString()));
}

// The new child's text is given raw and read back raw, so callers do not escape it themselves. The
// section has no artist-id afterwards, which lets one template serve many artists.
TEST_F(ConfigSections, ACopyWithAnExtraChildLeavesTheSectionUntouched) {
    const XmlNode copy = ConfigDocument::copyWithChild(section("works-list"), "artist-id", "7&<8>");
    EXPECT_EQ(copy.childText("artist-id"), "7&<8>");
    EXPECT_EQ(copy.childText("src"), "http://s/w/");
    EXPECT_TRUE(section("works-list").child("artist-id").isNull());
}

// Builds a section from nothing but a name, a key and a text, without taking anything from the
// parsed document.
TEST_F(ConfigSections, ANewSectionFromOneTemplate) {
    const XmlNode calendar = ConfigDocument::newSection("calendar", "src", "http://s/c/");
    EXPECT_EQ(calendar.name(), "calendar");
    EXPECT_EQ(calendar.childText("src"), "http://s/c/");
}

// Two different absences are covered: a section that exists but lacks the key, and a section that
// does not exist at all. Chained lookups therefore need no check in between.
TEST_F(ConfigSections, MissingKeysReadAsEmptyText) {
    EXPECT_EQ(section("home").childText("location-src"), "");
    EXPECT_EQ(section("nothing").childText("src"), "");
}

// Only true, 1 and "1" mean locked. The number 2 does not, so this is a match against fixed values
// and not a general test for non-zero.
TEST(ConfigRecords, LockedIsReadOneWay) {
    struct Case {
        const char* record;
        bool locked;
    };
    for (const Case c : {Case{R"({"locked": true})", true}, Case{R"({"locked": 1})", true},
                         Case{R"({"locked": "1"})", true}, Case{R"({"locked": false})", false},
                         Case{R"({"locked": 0})", false}, Case{R"({"locked": "0"})", false},
                         Case{R"({"locked": ""})", false}, Case{R"({})", false},
                         Case{R"({"locked": null})", false}, Case{R"({"locked": 2})", false}}) {
        EXPECT_EQ(Records::isLocked(*JsonValue::parse(c.record)), c.locked) << c.record;
    }
}

// The whole value has to be an integer, as a number or as text: "-3" gives -3, but "7a" is not cut
// down to 7, 7.5 is not rounded and true does not become 1. Having no id is kept apart from any
// number.
TEST(ConfigRecords, NumericIds) {
    struct Case {
        const char* value;
        std::optional<std::int64_t> id;
    };
    for (const Case& c :
         {Case{"7", 7}, Case{R"("7")", 7}, Case{R"("-3")", -3}, Case{R"("7a")", std::nullopt},
          Case{R"("")", std::nullopt}, Case{"7.5", std::nullopt}, Case{"true", std::nullopt},
          Case{"null", std::nullopt}}) {
        EXPECT_EQ(Records::numericId(*JsonValue::parse(c.value)), c.id) << c.value;
    }
}

}  // namespace
