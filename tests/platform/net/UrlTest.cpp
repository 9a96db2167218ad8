/*
 * Checks the text side of making requests with tables of inputs and exact expected strings. The
 * URL tests cover escaping, joining a query, filling placeholders, printing numbers and reading
 * host and scheme. Further tests cover ordered variables, header lookup without letter case, and
 * the masking of secrets before logging. The tests share no state with one another except the
 * process locale, which the decimal test changes and puts back.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpLogRedactor.h"
#include "platform/net/UrlVariables.h"

using namespace platform;

// Both directions run from one table, so an escape that encodes correctly must also decode to the
// same bytes. Encoding works on bytes, not characters: ü is two bytes in UTF-8 and becomes %C3%BC.
// The row with a zero byte passes its length, because a plain literal would end at that zero.
TEST(Url, PercentEncodingKeepsOnlyTheUnreservedSet) {
    struct Case {
        std::string raw;
        std::string encoded;
    };
    for (const Case& c : {
             Case{"", ""},
             Case{"AZaz09-._~", "AZaz09-._~"},
             Case{"a b", "a%20b"},
             Case{"+&=?/#%", "%2B%26%3D%3F%2F%23%25"},
             Case{"[id]", "%5Bid%5D"},
             Case{"ü", "%C3%BC"},
             Case{"40,7465", "40%2C7465"},
             Case{"tok-abc123", "tok-abc123"},
             Case{std::string("\0\xff", 2), "%00%FF"},
         }) {
        EXPECT_EQ(Url::percentEncode(c.raw), c.encoded) << c.raw;
        EXPECT_EQ(Url::percentDecode(c.encoded), c.raw) << c.encoded;
    }
}

// An escape counts only with two hex digits after the percent sign; anything else passes through
// unchanged. Digits in either letter case work, so %41%4a gives AJ, and a plus stays a plus
// instead of turning into a space.
TEST(Url, PercentDecodingLeavesBrokenEscapesAlone) {
    struct Case {
        std::string encoded;
        std::string decoded;
    };
    for (const Case& c : {Case{"%", "%"}, Case{"%4", "%4"}, Case{"%zz", "%zz"},
                          Case{"100%", "100%"}, Case{"a+b", "a+b"}, Case{"%41%4a", "AJ"}})
        EXPECT_EQ(Url::percentDecode(c.encoded), c.decoded) << c.encoded;
}

// The query goes in front of the fragment, and a question mark inside the fragment does not count
// as the start of a query. A separator is added only when the URL does not already end in one:
// a?x=1& gains no second ampersand, while a double ampersand already there is kept. An empty query
// leaves the URL as it was.
TEST(Url, JoiningAQueryKeepsWhatTheUrlAlreadyHolds) {
    struct Case {
        std::string url;
        std::string query;
        std::string joined;
    };
    for (const Case& c : {
             Case{"a", "y=2", "a?y=2"},
             Case{"a?", "y=2", "a?y=2"},
             Case{"a?x=1", "y=2", "a?x=1&y=2"},
             Case{"a?x=1&", "y=2", "a?x=1&y=2"},
             Case{"a?x=1&&", "y=2", "a?x=1&&y=2"},
             Case{"a#top", "y=2", "a?y=2#top"},
             Case{"a?#top", "y=2", "a?y=2#top"},
             Case{"a?x=1#top", "y=2", "a?x=1&y=2#top"},
             Case{"a?x=1&#top", "y=2", "a?x=1&y=2#top"},
             Case{"a#frag?z=1", "y=2", "a?y=2#frag?z=1"},
             Case{"a?x=1", "", "a?x=1"},
             Case{"", "y=2", "?y=2"},
             Case{"http://h/api/home/exhibits/?page=1&",
                  "token=", "http://h/api/home/exhibits/?page=1&token="},
         })
        EXPECT_EQ(Url::appendQuery(c.url, c.query), c.joined) << c.url;
    // Variables are encoded before they are joined, so the ampersand inside "a b&c" becomes %26
    // and cannot start another variable.
    EXPECT_EQ(Url::appendVariables("a?x=1&", UrlVariables{{"area", "2"}, {"q", "a b&c"}}),
              "a?x=1&area=2&q=a%20b%26c");
}

// The value is escaped as one path segment, so a slash in it becomes %2F and adds no path level.
// An empty value still removes the placeholder and leaves two slashes, and a placeholder that does
// not occur changes nothing.
TEST(Url, FillingReplacesOnlyTheFirstPlaceholderWithAnEncodedValue) {
    struct Case {
        std::string urlTemplate;
        std::string placeholder;
        std::string value;
        std::string filled;
    };
    for (const Case& c : {
             Case{"/exhibits/[id]/", "[id]", "101", "/exhibits/101/"},
             Case{"/x/[id]/[id]", "[id]", "7", "/x/7/[id]"},
             Case{"/search/[string]/", "[string]", "a/b c&d", "/search/a%2Fb%20c%26d/"},
             Case{"/x/[id]", "[id]", "[id]", "/x/%5Bid%5D"},
             Case{"/x/[token]/", "[token]", "", "/x//"},
             Case{"/no/placeholder", "[id]", "1", "/no/placeholder"},
             Case{"/x/[gallery-id]", "[gallery_id]", "5", "/x/[gallery-id]"},
             Case{"/geo/[lat]/[lng]", "[lat]", "40.7465", "/geo/40.7465/[lng]"},
         })
        EXPECT_EQ(Url::fill(c.urlTemplate, c.placeholder, c.value), c.filled) << c.urlTemplate;
    // Unlike fill, replaceFirst inserts its text unescaped, which a server address needs to keep
    // its colon and slashes.
    EXPECT_EQ(Url::replaceFirst("[server-url]/a?b=[server-url]", "[server-url]", "http://h/api"),
              "http://h/api/a?b=[server-url]");
    EXPECT_TRUE(Url::holds("/x/[token]/", "[token]"));
    EXPECT_FALSE(Url::holds("/x/", "[token]"));
}

// One row of the decimal table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct DecimalCase {
    const char* name;
    double value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const DecimalCase& row, std::ostream* out) {
    *out << row.name;
}

class UrlDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(UrlDecimal, ReadsBackAsTheSameNumberWithAPoint) {
    // A locale with a decimal comma, where the host has one: URL values never follow it.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string restore = previous ? previous : "C";
    // On a host without this locale the call fails and changes nothing, so the check then runs
    // under the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Url::decimal(GetParam().value), GetParam().text);
    std::setlocale(LC_NUMERIC, restore.c_str());
}

// The expected text is the shortest that reads back as the same double, without an exponent: 0.1 +
// 0.2 is not exactly 0.3 and needs seventeen digits. Negative zero loses its sign, and a value
// that is not a number gives empty text.
const DecimalCase kDecimals[] = {
    {"SevenDecimalsOfAPosition", 52.5200081, "52.5200081"},
    {"NegativeLongitude", -0.1277583, "-0.1277583"},
    {"ShortValueStaysShort", 40.7, "40.7"},
    {"WholeNumber", 13, "13"},
    {"Zero", 0, "0"},
    {"NegativeZero", -0.0, "0"},
    {"TinyWithoutExponent", 0.0000001, "0.0000001"},
    {"FullDoublePrecision", 48.858370000000001, "48.85837"},
    {"SeventeenDigits", 0.1 + 0.2, "0.30000000000000004"},
    {"NotANumber", std::nan(""), ""},
};

INSTANTIATE_TEST_SUITE_P(Url, UrlDecimal, ::testing::ValuesIn(kDecimals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Url, HostAndSchemeChecks) {
    struct Case {
        std::string url;
        std::string host;
        bool http;
    };
    for (const Case& c : {
             Case{"http://Example.COM:8080/x?y#z", "example.com", true},
             Case{"HTTPS://127.0.0.1/", "127.0.0.1", true},
             Case{"http://user:pw@h.example/x", "h.example", true},
             Case{"ftp://h.example/file", "h.example", false},
             Case{"file:///etc/passwd", "", false},
             Case{"javascript:alert(1)", "", false},
             Case{"config/lx-config.xml", "", false},
             Case{"http://", "", false},
             Case{"", "", false},
         }) {
        EXPECT_EQ(Url::host(c.url), c.host) << c.url;
        EXPECT_EQ(Url::isHttp(c.url), c.http) << c.url;
    }
}

// Setting token again keeps its first position, so it still comes before page when encoded.
// Decoding skips the empty piece between two ampersands, reads a name without an equals sign as an
// empty value, and lets the later value of a repeated name win.
TEST(UrlVariables, SettingANameAgainReplacesItInPlace) {
    UrlVariables variables;
    variables.set("token", "a");
    variables.set("page", "1");
    variables.set("token", "b");
    EXPECT_EQ(variables.encode(), "token=b&page=1");
    variables.remove("token");
    EXPECT_EQ(variables.encode(), "page=1");
    EXPECT_EQ(UrlVariables::decode("a=1&&b=%20x&c&a=2"),
              (UrlVariables{{"a", "2"}, {"b", " x"}, {"c", ""}}));
}

// The list starts with two entries whose names differ only in letter case, and find returns the
// first. Setting the name then leaves a single entry with the new value under the first entry's
// spelling.
TEST(HttpHeaders, NamesCompareWithoutLetterCaseAndTheFirstCounts) {
    HttpHeaders headers{{"Application-Version", "1.0.9"}, {"application-version", "1.0.8"}};
    EXPECT_EQ(headers.find("APPLICATION-VERSION"), "1.0.9");
    // One letter short of a stored name: a prefix is not a match.
    EXPECT_FALSE(headers.find("application-versio"));
    headers.set("application-VERSION", "1.0.7");
    EXPECT_EQ(headers.entries(),
              (std::vector<HttpHeaders::Entry>{{"Application-Version", "1.0.7"}}));
    headers.remove("Application-version");
    EXPECT_TRUE(headers.empty());
}

// Values are masked in two ways: by parameter name, in any letter case and even when empty, and by
// the listed secrets wherever they occur. A listed secret is also found in its escaped form, so "a
// b" masks a%20b in a path. User and password before the host are replaced together.
TEST(HttpLogRedactor, TokensPasswordsAndListedSecretsNeverSurvive) {
    struct Case {
        std::string url;
        std::vector<std::string> secrets;
        std::string logged;
    };
    for (const Case& c : {
             Case{"http://h/a?token=tok-1&page=2", {}, "http://h/a?token=***&page=2"},
             Case{"http://h/a?page=2&TOKEN=tok-1#f", {}, "http://h/a?page=2&TOKEN=***#f"},
             Case{"http://h/a?access_token=x&password=p&client_secret=s",
                  {},
                  "http://h/a?access_token=***&password=***&client_secret=***"},
             Case{"http://h/a?token=", {}, "http://h/a?token=***"},
             Case{"http://h/api/maps/tok-abc/list/", {"tok-abc"}, "http://h/api/maps/***/list/"},
             Case{"http://h/p/a%20b/", {"a b"}, "http://h/p/***/"},
             Case{"http://ann:pw@h/x?y=1", {}, "http://***@h/x?y=1"},
             Case{"http://h/x?note=tok-abc", {"tok-abc"}, "http://h/x?note=***"},
             Case{"http://h/plain?q=1", {}, "http://h/plain?q=1"},
         })
        EXPECT_EQ(HttpLogRedactor::url(c.url, c.secrets), c.logged) << c.url;
    // A form body has no question mark before its first pair, yet its pairs are masked by name
    // just the same.
    EXPECT_EQ(HttpLogRedactor::form("email=a%40b&password=p%20w&token=tok-1&remember=1", {}),
              "email=a%40b&password=***&token=***&remember=1");
    EXPECT_EQ(HttpLogRedactor::text("Failed for tok-abc", {"tok-abc"}), "Failed for ***");
}
