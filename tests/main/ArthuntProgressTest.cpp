// The progress windows the controller shows for an artwork of the art hunt: the counts are read
// as whole numbers, as numbers or numeric text, and written as whole numbers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "main/BMEvent.h"
#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/PageId.h"
#include "main/lx/WorkInfo.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Failure messages name a table's row rather than dumping its bytes.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

struct ProgressCase {
    const char* name;
    const char* data;
    int window;
    const char* body;
};

class ArthuntProgress : public shelltest::ShellFixture,
                        public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ArthuntProgress, TheCountsPickTheWindowAndItsText) {
    const ProgressCase& c = GetParam();
    prepareController();
    show(PageId::WORK_INFO);
    auto windows = controller().arthuntWindows();
    BMParams params;
    params.set("arthunt", true);
    params.set("data", *platform::JsonValue::parse(c.data));
    controller().workInfoPage()->dispatchEvent(BMEvent(BMEvent::MISC, params));
    host.advance(400);
    EXPECT_EQ(windows->shownWindow(), c.window);
    EXPECT_EQ(windows->info(ArthuntMultiwindows::FOUND_ONE), c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArthuntProgress,
    ::testing::Values(
        ProgressCase{"ThreeOfSeven", R"({"title":"Hunt","artworks_hunted":3,"artworks_count":7})",
                     ArthuntMultiwindows::FOUND_ONE, "<font size='75'>3 OF 7"},
        ProgressCase{"SevenOfSeven", R"({"title":"Hunt","artworks_hunted":7,"artworks_count":7})",
                     ArthuntMultiwindows::FOUND_ALL, ""},
        ProgressCase{"EightOfSeven", R"({"title":"Hunt","artworks_hunted":8,"artworks_count":7})",
                     ArthuntMultiwindows::FOUND_ALL, ""},
        // Compared as numbers, not as texts ("9" > "10" as text).
        ProgressCase{"NineOfTenAsText",
                     R"({"title":"Hunt","artworks_hunted":"9","artworks_count":"10"})",
                     ArthuntMultiwindows::FOUND_ONE, "<font size='75'>9 OF 10"},
        ProgressCase{"CountNotANumber",
                     R"({"title":"Hunt","artworks_hunted":"a few","artworks_count":7})", -1, ""},
        ProgressCase{"CountWithAFraction",
                     R"({"title":"Hunt","artworks_hunted":2.5,"artworks_count":7})", -1, ""},
        ProgressCase{"CountMissing", R"({"title":"Hunt","artworks_count":7})", -1, ""}),
    testsupport::CaseName());

}  // namespace
