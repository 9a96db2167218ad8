/*
 * Checks the BMUtils helpers for texts, JSON records and lists. Most tests walk a table of inputs
 * and expected results and add the input to the failure message, so a broken row can be told
 * apart. The shuffle tests share a fixture that replaces the random source with fixed draws, which
 * makes the order predictable, and resets it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/JsonValue.h"
#include "platform/time/Random.h"
#include "ui/BMUtils.h"

using platform::JsonValue;

namespace {

TEST(BMUtilsRemoveSpaces, OnlySpacesGo) {
    struct Case {
        const char* text;
        const char* result;
    };
    // Tabs and line breaks stay. The last result is written as two literals because a hex escape
    // takes in every hex digit that follows, so the "a" of "aulait" would otherwise join \xa9.
    for (Case c : {Case{"", ""}, Case{"   ", ""}, Case{" a b  c ", "abc"},
                   Case{"a\tb\nc\rd", "a\tb\nc\rd"}, Case{"\t \n", "\t\n"},
                   Case{"caf\xc3\xa9 au lait",
                        "caf\xc3\xa9"
                        "aulait"}}) {
        EXPECT_EQ(BMUtils::removeSpaces(c.text), c.result) << c.text;
    }
}

TEST(BMUtilsReplaceSymbol, ReplacesUntilNoneIsLeftAndAlwaysEnds) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* result;
    };
    // With a shorter replacement, four spaces become two and then one, and "aab" becomes "ab" and
    // then "b". With one as long or longer a single pass is made: "abbaa" still holds "ab" and is
    // left so.
    for (Case c : {
             Case{"line one\nline two\nthree", "\n", " ", "line one line two three"},
             Case{"a\r\nb", "\r", " ", "a \nb"},
             Case{"no breaks", "\n", " ", "no breaks"},
             Case{"", "\n", " ", ""},
             Case{"aXbXc", "X", "", "abc"},
             // A shorter replacement is applied again where it makes a new occurrence.
             Case{"a    b", "  ", " ", "a b"},
             Case{"aab", "ab", "b", "b"},
             // These would never end if every new occurrence were replaced again.
             Case{"banana", "a", "aa", "baanaanaa"},
             Case{"x", "x", "x", "x"},
             Case{"aab", "ab", "bbaa", "abbaa"},
             // An empty search text changes nothing.
             Case{"text", "", "-", "text"},
         }) {
        EXPECT_EQ(BMUtils::replaceSymbol(c.text, c.what, c.with), c.result)
            << c.text << " / " << c.what << " / " << c.with;
    }
}

TEST(BMUtilsValidateObject, KeysPresentOrNot) {
    // Zero, empty text, false and empty containers count as present; only null is treated like a
    // missing key.
    JsonValue record = *JsonValue::parse(R"({"id": 0, "title": "", "locked": false, "video": null,
                                             "images": [], "meta": {}})");
    struct Case {
        std::vector<std::string> keys;
        bool valid;
    };
    for (const Case& c :
         {Case{{}, true}, Case{{"id"}, true}, Case{{"id", "title", "locked"}, true},
          Case{{"images", "meta"}, true}, Case{{"video"}, false}, Case{{"id", "video"}, false},
          Case{{"missing"}, false}, Case{{"id", "missing", "title"}, false}}) {
        std::string keys;
        for (const std::string& key : c.keys)
            keys += key + " ";
        EXPECT_EQ(BMUtils::validateObject(record, c.keys), c.valid) << keys;
    }
}

TEST(BMUtilsValidateObject, MissingRecordsAreInvalidEvenWithoutKeys) {
    // These values stand for no record at all, so they fail even when no key is asked for, where
    // an empty object passes.
    for (const JsonValue& missing :
         {JsonValue(nullptr), JsonValue(false), JsonValue(0), JsonValue(0.0), JsonValue("")}) {
        EXPECT_FALSE(BMUtils::validateObject(missing, {})) << missing.dump();
        EXPECT_FALSE(BMUtils::validateObject(missing, {"id"})) << missing.dump();
    }
    // Present values that are not records hold no keys.
    EXPECT_TRUE(BMUtils::validateObject(JsonValue(5), {}));
    EXPECT_TRUE(BMUtils::validateObject(JsonValue("text"), {}));
    EXPECT_FALSE(BMUtils::validateObject(JsonValue("text"), {"id"}));
    EXPECT_FALSE(BMUtils::validateObject(*JsonValue::parse("[1, 2]"), {"id"}));
    EXPECT_TRUE(BMUtils::validateObject(JsonValue::object(), {}));
    EXPECT_FALSE(BMUtils::validateObject(JsonValue::object(), {"id"}));
}

class BMUtilsRandomize : public testing::Test {
protected:
    // The source is set through a static call and would outlast the test. It may also refer to the
    // test's local variables, so it has to be replaced before anything draws again.
    void TearDown() override { platform::Random::setSource({}); }
    void alwaysDraw(double value) {
        platform::Random::setSource([value] { return value; });
    }
    const std::vector<std::string> letters{"a", "b", "c", "d"};
};

TEST_F(BMUtilsRandomize, RoundsTheIndexWithHalvesUp) {
    struct Case {
        double draw;
        std::vector<std::string> order;
    };
    // The orders come from taking one letter at a time out of those left, at the draw times the
    // last index. For 0.5, index 1.5 takes c from a b c d, 1.0 takes b from a b d, 0.5 takes d
    // from a d, and a remains.
    for (const Case& c : {Case{0.0, {"a", "b", "c", "d"}}, Case{0.999, {"d", "c", "b", "a"}},
                          // 1.5 rounds to 2, 1.0 to 1, 0.5 to 1; flooring would give b c a d.
                          Case{0.5, {"c", "b", "d", "a"}}}) {
        alwaysDraw(c.draw);
        EXPECT_EQ(BMUtils::randomizeArray(letters), c.order) << c.draw;
    }
}

TEST_F(BMUtilsRandomize, KeepsEveryElementAndLeavesTheSourceAlone) {
    std::vector<double> draws{0.3, 0.9, 0.1, 0.6};
    std::size_t next = 0;
    // The remainder starts the draws over, so the test does not depend on how many the shuffle
    // uses.
    platform::Random::setSource([&] { return draws[next++ % draws.size()]; });
    std::vector<std::string> shuffled = BMUtils::randomizeArray(letters);
    EXPECT_EQ(letters, (std::vector<std::string>{"a", "b", "c", "d"}));
    // The letters are in ascending order, so sorting the shuffled list must give them back
    // exactly; a lost or doubled letter would show.
    std::vector<std::string> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, letters);
    EXPECT_TRUE(BMUtils::randomizeArray(std::vector<int>{}).empty());
    EXPECT_EQ(BMUtils::randomizeArray(std::vector<int>{7}), std::vector<int>{7});
}

TEST(BMUtilsCloneArray, IsAnIndependentCopy) {
    std::vector<int> source{3, 1, 2};
    std::vector<int> copy = BMUtils::cloneArray(source);
    // Changes the copy both by growing it and in place, as shared storage could show up through
    // either.
    copy.push_back(4);
    copy[0] = 9;
    EXPECT_EQ(source, (std::vector<int>{3, 1, 2}));
}

}  // namespace
