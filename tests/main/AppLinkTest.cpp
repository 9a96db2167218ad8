/*
 * Checks how a link from outside becomes a shared map's id, how one action is held until it can be
 * carried out, and that the event names are distinct. The link table calls a static reader that
 * takes the text and returns an optional number. The other two tests work on a local slot and a
 * constant list, so no test depends on another or on their order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "main/lx/AppLink.h"
#include "main/lx/AppPending.h"
#include "main/lx/FlurryCodes.h"
#include "tests/support/CaseName.h"

namespace {

struct LinkCase {
    const char* name;
    const char* link;
    // No value means that the link is not a map link at all. 0 means that it is one, but without a
    // usable id.
    std::optional<int> mapId;
};

class AppLinkReading : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AppLinkReading, GivesTheSharedMapIdOrNothing) {
    EXPECT_EQ(AppLink::sharedMapId(GetParam().link), GetParam().mapId) << GetParam().link;
}

// "id=%34%32" decodes to "42" and is then read as a number. "1%27%20OR%201" decodes to text with
// more than digits and gives 0, as does 99999999999, which does not fit an int. In the link with a
// second "://", only the part between the two counts, so the id is 8 and not 9.
INSTANTIATE_TEST_SUITE_P(
    Links, AppLinkReading,
    ::testing::Values(
        LinkCase{"OwnScheme", "easelry://type=shareMap&id=12", 12},
        LinkCase{"SchemeUpperCase", "EASELRY://type=shareMap&id=12", 12},
        LinkCase{"IdFirst", "easelry://id=7&type=shareMap", 7},
        // Another scheme, or no scheme at all.
        LinkCase{"WebScheme", "https://type=shareMap&id=12", std::nullopt},
        LinkCase{"ScriptScheme", "javascript://type=shareMap&id=12", std::nullopt},
        LinkCase{"NoScheme", "type=shareMap&id=12", std::nullopt},
        // Another type, or a query that is not name=value pairs.
        LinkCase{"OtherType", "easelry://type=shareExhibit&id=12", std::nullopt},
        LinkCase{"TypeLowerCase", "easelry://type=sharemap&id=12", std::nullopt},
        LinkCase{"EmptyQuery", "easelry://", std::nullopt},
        LinkCase{"BareWord", "easelry://shareMap", std::nullopt},
        LinkCase{"EmptyName", "easelry://=shareMap&id=2", std::nullopt},
        // A leading "?" is not part of the query form.
        LinkCase{"LeadingQuestionMark", "easelry://?type=shareMap&id=12", std::nullopt},
        // Missing, empty or non-numeric ids become 0.
        LinkCase{"NoId", "easelry://type=shareMap", 0},
        LinkCase{"EmptyId", "easelry://type=shareMap&id=", 0},
        LinkCase{"IdWithLetters", "easelry://type=shareMap&id=12abc", 0},
        LinkCase{"NegativeId", "easelry://type=shareMap&id=-3", 0},
        LinkCase{"IdWithSql", "easelry://type=shareMap&id=1%27%20OR%201", 0},
        LinkCase{"IdTooLarge", "easelry://type=shareMap&id=99999999999", 0},
        // Percent-encoded names and values are decoded first.
        LinkCase{"EncodedTypeAndId", "easelry://type=share%4Dap&id=%34%32", 42},
        LinkCase{"EncodedName", "easelry://%74ype=shareMap&id=5", 5},
        // Extra parameters are ignored; the query stops at a further "://".
        LinkCase{"ExtraParameters", "easelry://type=shareMap&id=3&utm=mail&x=", 3},
        LinkCase{"SecondSchemeStops", "easelry://type=shareMap&id=8://type=other&id=9", 8},
        LinkCase{"DoubleAmpersand", "easelry://type=shareMap&&id=4", 4}),
    testsupport::CaseName{});

// An empty slot answers with an empty type and no arguments, so it can be asked without checking
// first. The second setPending replaces "12" with "13"; nothing queues up.
TEST(AppPendingSlot, HoldsOneActionAndALaterOneReplacesIt) {
    AppPending slot;
    EXPECT_FALSE(slot.isPending());
    EXPECT_EQ(slot.getType(), "");
    slot.setPending(AppPending::SHARE_MAP, {"12"});
    slot.setPending(AppPending::SHARE_MAP, {"13"});
    ASSERT_TRUE(slot.isPending());
    EXPECT_EQ(slot.getType(), "share-map");
    EXPECT_EQ(slot.getArgs(), std::vector<std::string>{"13"});
    slot.resetPending();
    EXPECT_FALSE(slot.isPending());
    EXPECT_TRUE(slot.getArgs().empty());
}

TEST(FlurryCodesNames, TheTwentyThreeNamesAreDistinctAndNonEmpty) {
    std::set<std::string> names;
    for (const char* name : FlurryCodes::ALL) {
        // Stops at a null entry, because building a std::string from a null pointer is undefined.
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(std::string(name).empty());
        names.insert(name);
    }
    // The set drops repeats, so two equal names would make it smaller than the list. Adding a name
    // to the list means raising this number too.
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(std::string(FlurryCodes::GO_PROFILE), "profile-page-visit");
    EXPECT_EQ(std::string(FlurryCodes::RECOGNITION_LAUNCHED), "recognition-launched");
}

}  // namespace
