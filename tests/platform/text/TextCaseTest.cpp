#include "platform/text/TextCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::text::TextCase;

namespace {

struct CaseMapping {
    std::string text;
    std::string upper;
};

TEST(TextCaseTest, UpperCasesByUnicodeRules) {
    const std::vector<CaseMapping> cases = {
        {"plain ascii 12", "PLAIN ASCII 12"},
        {"stra\xC3\x9F"
         "e",
         "STRASSE"},                     // ß grows into two letters
        {"\xC3\xA9lan", "\xC3\x89LAN"},  // é to É
        {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1",
         "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91"},  // Greek with an accent
        {"<font size='-2'>&amp;</font>", "<FONT SIZE='-2'>&AMP;</FONT>"},
        {"", ""},
        {"a\xFFz", "A\xEF\xBF\xBDZ"},                // invalid byte repaired, not dropped
        {std::string("a\0z", 3), "A\xEF\xBF\xBDZ"},  // NUL does not cut the text
    };
    for (const CaseMapping& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextCase::upper(c.text), c.upper);
    }
}

}  // namespace
