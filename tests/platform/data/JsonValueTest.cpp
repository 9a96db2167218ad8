/*
 * Covers the JSON value type from text to value and back: what parses, how reads behave when the
 * data does not fit, and how values are built and changed. Parsing reports failure through an
 * empty result and an error text, while reads answer with null or the caller's fallback, so
 * lookups can be chained without checks. Copies are independent, and members keep the place in
 * which they first appeared. The wide and long containers check that these rules still hold as the
 * data grows.
 */
#include "platform/data/JsonValue.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// The inner text goes inside the deepest pair: depth 2 with "7" gives [[7]].
std::string nestedArrays(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// `{"a":...}` levels need a value at the bottom; `[...]` levels may be empty.
std::string nestedObjects(int depth) {
    // The closing {} is itself a level, so one wrapper fewer than the depth is written: depth 3
    // gives {"a":{"a":{}}}.
    std::string text;
    for (int i = 0; i < depth - 1; ++i)
        text += "{\"a\":";
    text += "{}";
    for (int i = 0; i < depth - 1; ++i)
        text += "}";
    return text;
}

// A failed parse marks the test as failed but returns null, so the caller's later reads still run.
JsonValue parsed(const std::string& text) {
    auto value = JsonValue::parse(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(JsonValue());
}

}  // namespace

TEST(JsonValueParse, NestingUpToTheLimitParsesAndDeeperIsAFailedParse) {
    struct Case {
        int depth;
        bool parses;
    };
    // The limit lies between 64 and 65 for arrays and objects alike. Depth 10000 must end in the
    // same ordinary failure instead of using up the stack.
    for (const Case& c :
         {Case{1, true}, Case{63, true}, Case{64, true}, Case{65, false}, Case{10000, false}}) {
        std::string error;
        EXPECT_EQ(JsonValue::parse(nestedArrays(c.depth), &error).has_value(), c.parses)
            << "arrays, depth " << c.depth;
        EXPECT_EQ(JsonValue::parse(nestedObjects(c.depth)).has_value(), c.parses)
            << "objects, depth " << c.depth;
        if (!c.parses) {
            EXPECT_NE(error.find("64"), std::string::npos) << error;
        }
    }
    // A depth-64 document is whole: the innermost level is still there.
    JsonValue deep = parsed(nestedArrays(64, "7"));
    // After 63 steps inwards from the outermost array, the value is the 64th array, which holds
    // the 7.
    for (int i = 0; i < 63; ++i)
        deep = deep.at(std::size_t(0));
    EXPECT_EQ(deep.at(std::size_t(0)).asInt(), 7);
}

TEST(JsonValueParse, BracketsInsideTextDoNotCountAsNesting) {
    // There are 400 brackets in one string, far over the limit of 64. The escaped quote in the
    // middle must not be taken for the end of the string, or the second 200 would count.
    const std::string brackets(200, '[');
    JsonValue value = parsed("{\"text\":\"" + brackets + "\\\"" + brackets + "\"}");
    EXPECT_EQ(value.at("text").asString(), brackets + "\"" + brackets);
}

TEST(JsonValueParse, MalformedTextIsAFailedParseNeverAnException) {
    for (const std::string& text : std::vector<std::string>{
             "", " ", "{", "[1,]", "nul", "{} x", "{\"a\":1,}", "'a'", "{\"a\" 1}", "[\"\xff\"]",
             "<html><body>Bad Gateway</body></html>", "{\"code\":200,\"data\":{\"id\":1",
             "\"\\u12\"", std::string("[1]\0", 4)}) {
        std::string error;
        EXPECT_FALSE(JsonValue::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonValueParse, ByteOrderMarkAndSurroundingSpaceAreAccepted) {
    // The three leading bytes are the UTF-8 byte order mark, which is skipped and not treated as
    // content.
    EXPECT_EQ(parsed("\xEF\xBB\xBF{\"a\":1}").at("a").asInt(), 1);
    EXPECT_EQ(parsed(" \r\n[1] \n").size(), 1u);
}

TEST(JsonValueParse, MemberOrderIsKeptAndARepeatedKeyKeepsItsLastValue) {
    JsonValue value = parsed(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
    // The second alpha replaces the value 2 with 4 but stays in the place of the first, between
    // zeta and mid.
    EXPECT_EQ(value.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(value.at("alpha").asInt(), 4);
    EXPECT_EQ(value.dump(), R"({"zeta":1,"alpha":4,"mid":3})");
}

TEST(JsonValueParse, CanonicalTextSurvivesARoundTrip) {
    // These texts are already in the form dump() writes, with no extra spaces, so equality also
    // shows that integers gain no decimal point and that non-ASCII letters are not turned into
    // escapes.
    for (
        const std::string text :
        {R"({"code":200,"data":{"id":101,"title":"Light and Matter","image":{"src":"http://127.0.0.1:8765/img/ex101.jpg"},"locked":0}})",
         R"({"errors":{"email":["taken"],"name":["short"]},"message":"Invalid."})",
         R"([1,-2.5,"x",true,false,null,[],{}])", R"({"u":"ü → ✓","e":"a\"b\\c\nd"})"}) {
        EXPECT_EQ(parsed(text).dump(), text);
    }
}

TEST(JsonValueRead, MissingKeysWrongTypesAndIndexesPastTheEndReadAsNull) {
    JsonValue value = parsed(R"({"data":[{"id":1}],"n":5,"s":"x"})");
    EXPECT_TRUE(value.at("missing").isNull());
    // A lookup on null gives null again, so a path of any depth can be followed without testing
    // its steps.
    EXPECT_TRUE(value.at("missing").at("deeper").at(std::size_t(3)).isNull());
    EXPECT_TRUE(value.at("n").at("key").isNull());
    EXPECT_TRUE(value.at("s").at(std::size_t(0)).isNull());
    EXPECT_TRUE(value.at("data").at(std::size_t(1)).isNull());
    // The value is an object here: an index does not pick out its first member.
    EXPECT_TRUE(value.at(std::size_t(0)).isNull());
    EXPECT_EQ(value["data"][0]["id"].asInt(), 1);
    EXPECT_FALSE(value.has("missing"));
    EXPECT_TRUE(value.has("n"));
    // Asking a number for keys, size or elements is allowed and answers as an empty container
    // would.
    EXPECT_FALSE(value.at("n").has("n"));
    EXPECT_EQ(value.at("n").size(), 0u);
    EXPECT_TRUE(value.at("n").keys().empty());
    EXPECT_TRUE(value.at("s").elements().empty());
}

TEST(JsonValueRead, TypeTests) {
    JsonValue value = parsed(R"({"n":null,"b":false,"i":3,"f":1.5,"s":"","a":[],"o":{}})");
    struct Case {
        const char* key;
        JsonType type;
    };
    // A stored null and an absent key have the same type, so type() cannot tell them apart.
    for (const Case& c :
         {Case{"n", JsonType::Null}, Case{"b", JsonType::Bool}, Case{"i", JsonType::Number},
          Case{"f", JsonType::Number}, Case{"s", JsonType::String}, Case{"a", JsonType::Array},
          Case{"o", JsonType::Object}, Case{"absent", JsonType::Null}})
        EXPECT_EQ(value.at(c.key).type(), c.type) << c.key;
}

TEST(JsonValueRead, TextAndNumberReadsAcceptBothForms) {
    JsonValue value = parsed(R"({"id":101,"idText":"101","lat":40.7465,"latText":"-74.0052",
        "cut":3.7,"cutText":"-3.7","exp":"1e3","junk":"12abc","spaced":" 12","empty":"",
        "huge":1e30,"big":18446744073709551615,"yes":true,"nothing":null,"list":[1],"obj":{}})");
    struct Case {
        const char* key;
        std::string text;
        double number;
        std::int64_t integer;
    };
    // Passed as the fallback and found in none of the inputs, so seeing it proves that the read
    // was rejected.
    const double none = -99;
    // A text counts as a number only as a whole: "1e3" reads as 1000, while "12abc" and " 12" give
    // the fallback. Integer reads cut towards zero, so -3.7 becomes -3, and values beyond the
    // signed 64-bit range fall back although they still read as doubles. An empty string is a real
    // text and does not trigger the text fallback; booleans, null and containers do.
    for (const Case& c : {
             Case{"id", "101", 101, 101},
             Case{"idText", "101", 101, 101},
             Case{"lat", "40.7465", 40.7465, 40},
             Case{"latText", "-74.0052", -74.0052, -74},
             Case{"cut", "3.7", 3.7, 3},
             Case{"cutText", "-3.7", -3.7, -3},
             Case{"exp", "1e3", 1000, 1000},
             Case{"junk", "12abc", none, -99},
             Case{"spaced", " 12", none, -99},
             Case{"empty", "", none, -99},
             Case{"huge", "1e+30", 1e30, -99},
             Case{"big", "18446744073709551615", 18446744073709551615.0, -99},
             Case{"yes", "fallback", none, -99},
             Case{"nothing", "fallback", none, -99},
             Case{"list", "fallback", none, -99},
             Case{"obj", "fallback", none, -99},
             Case{"absent", "fallback", none, -99},
         }) {
        EXPECT_EQ(value.at(c.key).asString("fallback"), c.text) << c.key;
        EXPECT_DOUBLE_EQ(value.at(c.key).asNumber(none), c.number) << c.key;
        EXPECT_EQ(value.at(c.key).asInt(-99), c.integer) << c.key;
    }
}

TEST(JsonValueRead, OnlyJsonBooleansReadAsBooleans) {
    JsonValue value = parsed(R"({"t":true,"f":false,"one":1,"text":"true"})");
    EXPECT_TRUE(value.at("t").asBool(false));
    EXPECT_FALSE(value.at("f").asBool(true));
    // The number 1 gives back whichever fallback was passed, which shows that it is not converted.
    EXPECT_TRUE(value.at("one").asBool(true));
    EXPECT_FALSE(value.at("one").asBool(false));
    EXPECT_FALSE(value.at("text").asBool(false));
    EXPECT_FALSE(value.at("absent").asBool());
}

TEST(JsonValueRead, ElementsAndMembersComeInDocumentOrder) {
    JsonValue value = parsed(R"({"data":[{"id":3},{"id":1},{"id":2}],"meta":{"b":1,"a":2}})");
    std::vector<std::int64_t> ids;
    for (const JsonValue& element : value.at("data").elements())
        ids.push_back(element.at("id").asInt());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 1, 2}));
    auto members = value.at("meta").members();
    ASSERT_EQ(members.size(), 2u);
    // The names come as b, then a: document order and not alphabetical order.
    EXPECT_EQ(members[0].first, "b");
    EXPECT_EQ(members[1].second.asInt(), 2);
}

TEST(JsonValueBuild, ChangesStayInTheCopyThatMadeThem) {
    JsonValue list = parsed(R"({"data":[{"id":1,"title":"A"}]})");
    // A value taken out of a document is a copy, so changing a record does not write through to
    // the list; it has to be put back to take effect there.
    JsonValue record = list.at("data").at(std::size_t(0));
    JsonValue copy = list;

    record.set("title", "changed");
    copy.set("extra", true);

    EXPECT_EQ(list.dump(), R"({"data":[{"id":1,"title":"A"}]})");
    EXPECT_EQ(record.dump(), R"({"id":1,"title":"changed"})");
    EXPECT_EQ(copy.dump(), R"({"data":[{"id":1,"title":"A"}],"extra":true})");
}

TEST(JsonValueBuild, ValuesBuiltFromScratchSerialise) {
    JsonValue record = JsonValue::object();
    // set() returns the object, so calls can be chained.
    record.set("id", 42).set("name", "Ann Lee").set("ratio", 0.5).set("tags", JsonValue::array());
    JsonValue tags = JsonValue::array();
    tags.push("a").push(std::string("b")).push(nullptr);
    // Setting a name that exists replaces the value in place: tags stays last and name stays
    // second.
    record.set("tags", tags);
    record.set("name", "Ann");
    EXPECT_EQ(record.dump(), R"({"id":42,"name":"Ann","ratio":0.5,"tags":["a","b",null]})");
    EXPECT_TRUE(record.erase("ratio"));
    // The result tells whether there was anything to remove.
    EXPECT_FALSE(record.erase("ratio"));
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"id", "name", "tags"}));

    JsonValue scalar = 5;
    // Setting a member on a number drops the 5 and turns the value into an object.
    scalar.set("k", "v");
    EXPECT_EQ(scalar.dump(), R"({"k":"v"})");
    // The indented form differs in spacing alone, so it parses back to an equal value.
    EXPECT_EQ(parsed(record.dump(2)), record);
}

TEST(JsonValueBuild, InvalidUtf8IsReplacedOnOutputInsteadOfThrowing) {
    JsonValue value = JsonValue::object();
    // The literal is split because a hexadecimal escape runs on as long as hex digits follow, and
    // it would take in the b.
    value.set("bad", std::string("a\xff"
                                 "b"));
    // The bad byte becomes the three UTF-8 bytes of the replacement character U+FFFD, and its
    // neighbours survive.
    EXPECT_EQ(value.dump(),
              "{\"bad\":\"a\xEF\xBF\xBD"
              "b\"}");
}

TEST(JsonValueRead, IntegersBeyondSixtyFourBitsReadAsDoubles) {
    // The first number is 2 to the power of 64, just past the unsigned range. Such numbers stay
    // usable as doubles, while integer reads give the fallback and do not wrap around.
    JsonValue value =
        parsed(R"({"over":18446744073709551616,"under":-18446744073709551617,"long":1)"
               R"(00000000000000000000000})");
    EXPECT_TRUE(value.at("over").isNumber());
    EXPECT_DOUBLE_EQ(value.at("over").asNumber(), 18446744073709551616.0);
    EXPECT_EQ(value.at("over").asInt(-99), -99);
    EXPECT_DOUBLE_EQ(value.at("under").asNumber(), -18446744073709551617.0);
    EXPECT_EQ(value.at("under").asInt(-99), -99);
    EXPECT_DOUBLE_EQ(value.at("long").asNumber(), 1e23);
}

TEST(JsonValueRead, EveryMemberOfAWideObjectIsFoundAfterChangesToo) {
    std::string text = "{";
    // 17 and 40 share no factor, so i * 17 % 40 gives every number from 0 to 39 once, in mixed
    // order: k0, k17, k34, k11 and so on. Name order and place therefore differ.
    for (int i = 0; i < 40; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string((i * 17) % 40) + "\":" + std::to_string(i);
    JsonValue value = parsed(text + "}");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(value.at("k" + std::to_string((i * 17) % 40)).asInt(-1), i) << i;
    EXPECT_FALSE(value.has("k40"));
    value.set("k40", 40).set("a", "first by name");
    // k0 is the first member, so its removal moves the places of those behind it; the lookups
    // below must still find them by name.
    EXPECT_TRUE(value.erase("k0"));
    EXPECT_FALSE(value.has("k0"));
    EXPECT_EQ(value.at("k40").asInt(), 40);
    EXPECT_EQ(value.at("a").asString(), "first by name");
    EXPECT_EQ(value.at("k17").asInt(), 1);
    // The newest member comes last even though it would sort first by name.
    EXPECT_EQ(value.keys().back(), "a");
    // 40 parsed members plus two added and one removed.
    EXPECT_EQ(value.size(), 41u);
}

TEST(JsonValueParse, AWideObjectWithRepeatedNamesKeepsTheLastValueInTheFirstPlace) {
    std::string text = "{";
    // The names k0 to k9 come twice, at i = 0 to 9 and again at 30 to 39, so k9 ends as 39 while
    // k10 keeps 10.
    for (int i = 0; i < 40; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i % 30) + "\":" + std::to_string(i);
    JsonValue value = parsed(text + "}");
    EXPECT_EQ(value.size(), 30u);
    EXPECT_EQ(value.keys().front(), "k0");
    EXPECT_EQ(value.at("k0").asInt(), 30);
    EXPECT_EQ(value.at("k9").asInt(), 39);
    EXPECT_EQ(value.at("k10").asInt(), 10);
    EXPECT_EQ(value.at("k29").asInt(), 29);
    // Place 5 still belongs to k5, now with the later value 35.
    EXPECT_EQ(value.elements()[5].asInt(), 35);
}

TEST(JsonValueBuild, ContainersGrownOneByOneBetweenOtherChangesKeepEveryElement) {
    JsonValue page = JsonValue::object();
    JsonValue list = JsonValue::array();
    std::string expected = "[";
    // Two containers grow or change in turn and share the same record, so a mix-up in storage
    // would show in one of the dumps.
    for (int i = 0; i < 100; ++i) {
        JsonValue record = JsonValue::object();
        record.set("id", i).set("tags", JsonValue::array().push("t" + std::to_string(i)));
        list.push(record);
        page.set("count", i);
        // This replaces the record of the round before, which must remain untouched in the list.
        page.set("last", record);
        expected += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) +
                    R"(,"tags":["t)" + std::to_string(i) + "\"]}";
    }
    expected += "]";
    EXPECT_EQ(list.dump(), expected);
    EXPECT_EQ(page.dump(), R"({"count":99,"last":{"id":99,"tags":["t99"]}})");

    // A change to an element of a parsed document leaves its neighbours in place.
    JsonValue parsedList = parsed(expected);
    // Removing a member and adding an array both change the size of this copy; element 50 in the
    // document must keep its id.
    JsonValue middle = parsedList.at(std::size_t(50));
    EXPECT_TRUE(middle.erase("id"));
    middle.set("more", JsonValue::array().push(1).push(2));
    EXPECT_EQ(middle.dump(), R"({"tags":["t50"],"more":[1,2]})");
    EXPECT_EQ(parsedList.dump(), expected);
    parsedList.push(middle);
    // The list had 100 elements, so the pushed one lands at index 100 and the former last one
    // stays at 99.
    EXPECT_EQ(parsedList.at(std::size_t(100)).dump(), middle.dump());
    EXPECT_EQ(parsedList.at(std::size_t(99)).at("id").asInt(), 99);
}
