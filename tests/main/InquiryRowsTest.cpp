/*
 * Checks the rows of the inquiries page: what they show, how they open and restack, and when a tap
 * is reported. The fixture sets the token, listens for selections and registers a canned answer
 * before it builds the list from an XML section, then waits until the four rows exist. A tap on a
 * row toggles it, while a tap on the view part of an open row sends a POINTS_SELECT event, which
 * the fixture collects in selects. A small second fixture checks the view button of the tour list.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/InquiryListPoint.h"
#include "main/lx/MyInquiriesList.h"
#include "main/lx/MyTourList.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "tests/main/TourPagesFixture.h"
#include "ui/ButtonLook.h"

namespace {

using platform::JsonValue;
using tourpages::TourPages;

struct StateCase {
    const char* name;
    const char* status;
    int frame;
};

class InquiryStates : public ::testing::TestWithParam<StateCase> {};

// The status must match exactly, including its case. Both closed states share frame 3, and 0
// stands for no known state.
TEST_P(InquiryStates, PickTheStatusBoxState) {
    EXPECT_EQ(InquiryListPoint::stateFrame(GetParam().status), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Inquiries, InquiryStates,
    ::testing::Values(StateCase{"contacted", "contacted", 1}, StateCase{"waiting", "waiting", 2},
                      StateCase{"closed_yes", "closed_yes", 3},
                      StateCase{"closed_no", "closed_no", 3},
                      StateCase{"not_contacted", "not_contacted", 4},
                      StateCase{"other_value", "archived", 0}, StateCase{"none", "", 0},
                      StateCase{"capitals_are_another_value", "WAITING", 0}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Adjacent literals join into one answer. The third record has no artwork and a date without a
// time; the fourth has an artwork without a title, and no message, status or date.
constexpr const char* kInquiries =
    R"({"data":[{"id":9,"artwork":{"id":501,"title":"Blue Interior"},"message":"Is this still available, and could you share the price?","status":"waiting","updated_at":"2025-05-04 10:20:00"},)"
    R"({"id":8,"artwork":{"id":502,"title":"Salt Meridian"},"message":"Do you ship abroad?","status":"contacted","updated_at":"2025-04-28 16:45:12"},)"
    R"({"id":7,"message":"Artwork withdrawn","status":"closed_no","updated_at":"2025-04-01"},)"
    R"({"id":6,"artwork":{"id":503}}]})";

class InquiriesPage : public TourPages {
protected:
    std::shared_ptr<MyInquiriesList> list;
    std::vector<BMParams> selects;
    void SetUp() override {
        TourPages::SetUp();
        IndexLX::TOKEN = "tok-ann";
        list = page<MyInquiriesList>("MyInquiriesList");
        ASSERT_TRUE(list);
        // The listener is added before the list is built, so no selection can be missed. It copies
        // the parameters, because the event is only a reference during the call.
        list->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            selects.push_back(static_cast<BMEvent&>(event).params);
        });
        transport.on("http://t.test/me/inquiries/", {200, {}, kInquiries});
        // The text is XML, so the ampersand in the address has to be written as an entity.
        list->build(section("<my-inquiries><src>http://t.test/me/inquiries/?page=[page]&amp;</"
                            "src></my-inquiries>"),
                    "my-inquiries");
        settleAnswers();
        // Guards the fixed indexes 0 to 3 used by the tests, since row() does not check its index.
        ASSERT_EQ(list->cards().size(), 4u);
    }
    // The cast to a reference throws if a card is of another kind, so a wrong type cannot pass
    // unnoticed.
    InquiryListPoint& row(std::size_t index) {
        return dynamic_cast<InquiryListPoint&>(*list->cards()[index]);
    }
    std::string textIn(const std::shared_ptr<platform::Container>& box) {
        return platform::child<platform::TextField>(*box, "txt")->text();
    }
};

TEST_F(InquiriesPage, RowsShowTitleStateAndFormattedDateWithDashesForWhatIsMissing) {
    EXPECT_EQ(row(0).title_txt->text(), "Blue Interior");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Clip>(row(0).box_mc)->currentFrame(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Clip>(row(1).box_mc)->currentFrame(), 1);
    EXPECT_EQ(textIn(row(0).date_mc), "May 04 2025 10:20:00");
    // A date without a time is shown as midnight.
    EXPECT_EQ(textIn(row(2).date_mc), "Apr 01 2025 00:00:00");
    EXPECT_EQ(row(2).title_txt->text(), "-");
    EXPECT_EQ(textIn(row(3).date_mc), "-");
    EXPECT_EQ(textIn(row(3).message_mc), "-");
    // With no status there is no frame to pick, so the box is hidden.
    EXPECT_FALSE(row(3).box_mc->visible());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(row(i).opened()) << i;
}

TEST_F(InquiriesPage, OpeningARowRestacksTheRowsBelowAndClosingRestoresThem) {
    const double closedHeight = row(0).rowHeight();
    const double secondY = row(1).y();
    tapPart(row(0));
    ASSERT_TRUE(row(0).opened());
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Clip>(row(0).arrow_mc)->currentFrame(), 2);
    const double openHeight = row(0).rowHeight();
    // An open row ends OPEN_GAP below its message, so its height depends on the length of the
    // text.
    EXPECT_DOUBLE_EQ(openHeight, row(0).message_mc->y() + row(0).message_mc->height() +
                                     InquiryListPoint::OPEN_GAP);
    // Each row starts where the one above it ends, so a changed height has to move every row
    // below.
    EXPECT_DOUBLE_EQ(row(1).y(), row(0).y() + openHeight);
    EXPECT_DOUBLE_EQ(row(2).y(), row(1).y() + row(1).rowHeight());
    EXPECT_DOUBLE_EQ(row(0).hline_mc->y(), openHeight - row(0).hline_mc->height());
    EXPECT_TRUE(selects.empty()) << "opening reports nothing";
    // A tap on the title closes the row too, and the row below must return to exactly its old
    // place.
    tapPart(*row(0).title_txt);
    EXPECT_FALSE(row(0).opened());
    EXPECT_DOUBLE_EQ(row(0).rowHeight(), closedHeight);
    EXPECT_DOUBLE_EQ(row(1).y(), secondY);
    EXPECT_TRUE(selects.empty());
}

TEST_F(InquiriesPage, AShortMessageShrinksTheOpenRowAndCentresTheViewPart) {
    tapPart(row(1));
    ASSERT_TRUE(row(1).opened());
    tapPart(row(0));
    const auto& shortRow = row(1);
    const auto& longRow = row(0);
    EXPECT_LT(shortRow.rowHeight(), longRow.rowHeight());
    // The view part is centred between the top of the date and the bottom of the message, then cut
    // to a whole number. With a date at 40, a message ending at 140 and a part 31 high, that is 40
    // + 69 / 2 = 74.5, so 74.
    const double expected = std::trunc(shortRow.date_mc->y() +
                                       (shortRow.message_mc->y() + shortRow.message_mc->height() -
                                        shortRow.date_mc->y() - shortRow.view_mc->height()) /
                                           2);
    EXPECT_DOUBLE_EQ(shortRow.view_mc->y(), expected);
}

TEST_F(InquiriesPage, OnlyAnOpenRowsViewPartReportsTheRow) {
    tapPart(row(1));
    ASSERT_TRUE(row(1).opened());
    EXPECT_TRUE(selects.empty());
    tapPart(*row(1).view_mc);
    ASSERT_EQ(selects.size(), 1u);
    // The type is the section name given to build, and fullData carries the record as the server
    // sent it; 502 is the artwork of the second record.
    EXPECT_EQ(selects[0].json("type").asString(), "my-inquiries");
    EXPECT_EQ(selects[0].json("data")["fullData"]["artwork"]["id"].asInt(), 502);
    EXPECT_TRUE(row(1).opened()) << "the row stays open for the way back";
}

TEST_F(InquiriesPage, AnInquiryWithoutItsArtworkOpensNothing) {
    tapPart(row(2));
    ASSERT_TRUE(row(2).opened());
    // The third record names no artwork, so there is nothing to report and the open row just stays
    // as it is.
    tapPart(*row(2).view_mc);
    EXPECT_TRUE(selects.empty());
    EXPECT_TRUE(row(2).opened());
}

TEST_F(InquiriesPage, ATapLeavesTheRowsWhereTheyRestUnderTheHeading) {
    // The list area starts at the page's top, so the content rests where it was laid out: a
    // tap that opens a row moves the rows below it and nothing else.
    const auto screenY = [&](const platform::DisplayObject& part) {
        // Stage coordinates include the scroll position of the content, which a row's own y would
        // not show.
        return part.getBounds(host.stage()).y;
    };
    const double firstY = screenY(*row(0).bg_mc);
    ASSERT_TRUE(list->header_mc);
    // The header part ends at y = 0, so it takes no room from the list area below.
    EXPECT_DOUBLE_EQ(list->header_mc->y() + list->header_mc->height(), 0);
    ASSERT_TRUE(list->title_mc);
    const platform::Rect heading = list->title_mc->getBounds(host.stage());
    EXPECT_GE(heading.y, 96) << "under the top bar";
    EXPECT_LE(heading.y + heading.height, firstY) << "above the first row";
    // A lower child index is drawn first, so rows scrolled upwards pass over the heading.
    EXPECT_LT(list->getChildIndex(*list->title_mc), list->getChildIndex(*list->cards()[0]->parent()))
        << "behind the rows";
    tapPart(row(1));
    settleAnswers();
    ASSERT_TRUE(row(1).opened());
    EXPECT_DOUBLE_EQ(screenY(*row(0).bg_mc), firstY);
    tapPart(*row(1).title_txt);
    settleAnswers();
    EXPECT_DOUBLE_EQ(screenY(*row(0).bg_mc), firstY);
}

class TourListPage : public TourPages {};

// Off for good: its grey look, readable at full alpha, and no tap.
TEST_F(TourListPage, TheHeadersViewButtonStaysOffAndTakesNoTap) {
    auto list = page<MyTourList>("MyTourList");
    ASSERT_TRUE(list && list->view_btn);
    EXPECT_DOUBLE_EQ(list->view_btn->alpha(), 1);
    // The grey look is a display object of its own, so it is checked for being visible while the
    // button's alpha stays at 1.
    auto offLook = ButtonLook::offLookOf(*list->view_btn);
    ASSERT_NE(offLook, nullptr);
    EXPECT_TRUE(offLook->visible());
    EXPECT_FALSE(list->view_btn->touchable());
}

}  // namespace
