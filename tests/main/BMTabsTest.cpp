/*
 * Builds small tab bars from generated design markup, drives them with simulated clicks and direct
 * setter calls, and checks selection, visibility and tints. bar() loads the markup, builds the
 * object, puts it on the headless stage and attaches a listener that appends the id of a selection
 * event to `reported`. A tap goes in as stage coordinates, so whether a button is visible decides
 * whether it counts. Tests then compare `reported` with id(), which tells a tab that was only
 * reported from one that was really selected.
 */
#include "main/lx/BMTabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Button.h"
#include "platform/host/HeadlessHost.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/time/FrameLoop.h"

using platform::ColorTransform;
using platform::DisplayObject;

namespace {

// The tint a selected or marked tab's label is expected to carry while setTintColor() has not been
// called. Tests that set another colour compare with that colour instead.
constexpr std::uint32_t kAccent = 0xF15B29;

// A designed bar: for each listed tab its button, highlight and label (with a mark), 100 wide,
// side by side; an icon on each when asked; extra lone buttons at the given indexes.
std::string barDesign(int tabs, bool icons, const std::vector<int>& loneButtons = {}) {
    // Places the button at index times 100, so button 3 covers x from 300 to 400. tapTab() relies
    // on this spacing and on the 100 x 60 size.
    auto button = [](int index) {
        const std::string x = std::to_string(index * 100);
        return "<button name='btn" + std::to_string(index) + "_btn' x='" + x +
               "'><up><shape><rect width='100' height='60' fill='#FFFFFF'/></shape></up></button>";
    };
    std::string parts;
    for (int index = 0; index < tabs; ++index) {
        const std::string i = std::to_string(index);
        const std::string x = std::to_string(index * 100);
        parts += "<shape name='tab" + i + "_mc' x='" + x +
                 "'><rect width='100' height='60' fill='#EEEEEE'/></shape>";
        parts += button(index);
        parts += "<container name='label" + i + "_mc' x='" + x +
                 "'><text name='label_txt' width='100'>TAB " + i +
                 "</text><shape name='marker_mc'><circle x='90' y='8' radius='4' "
                 "fill='#F15B29'/></shape></container>";
        if (icons)
            parts += "<shape name='icon" + i + "' x='" + x +
                     "'><rect width='20' height='20' fill='#444444'/></shape>";
    }
    // A lone button has neither highlight nor label, so its index is no complete tab. The name
    // still follows the btnN_btn pattern, which lets a test check that the bar does not pick it
    // up.
    for (int index : loneButtons)
        parts += button(index);
    return "<design><symbol name='bar' class='BMTabs'>" + parts + "</symbol></design>";
}

// Compares the whole transform, so a colour that is close, or mixed with some other change, does
// not pass as tinted.
bool tinted(const DisplayObject& part, std::uint32_t rgb) {
    return part.colorTransform() == ColorTransform::tint(rgb);
}

class BMTabsTest : public ::testing::Test {
protected:
    // The frame loop is one shared instance, so it is reset before and after a test to keep loop
    // state from passing between tests. The class is registered here because the markup names it
    // and bar() builds by that name.
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        library.registerClass<BMTabs>("BMTabs");
    }
    void TearDown() override { platform::FrameLoop::instance().reset(); }

    // The listener is attached after the build, so anything sent during construction is not
    // recorded. It casts to BMEvent and dereferences the "id" number, so a TAB_SELECTED event has
    // to be a BMEvent with a numeric id.
    std::shared_ptr<BMTabs> bar(int tabs, bool icons = false, std::vector<int> lone = {}) {
        auto report = library.loadText(barDesign(tabs, icons, lone), "bar", EASELRY_SOURCE_DIR);
        EXPECT_TRUE(report.ok());
        auto built = library.build<BMTabs>("bar");
        host.stage().addChild(built);
        built->addEventListener(BMEvent::TAB_SELECTED, [this](platform::Event& event) {
            reported.push_back(static_cast<int>(*static_cast<BMEvent&>(event).params.number("id")));
        });
        return built;
    }
    std::shared_ptr<platform::Button> button(const BMTabs& tabs, int index) {
        return platform::child<platform::Button>(tabs, "btn" + std::to_string(index) + "_btn");
    }
    std::shared_ptr<DisplayObject> label(const BMTabs& tabs, int index) {
        return tabs.getLabelMovie(index);
    }
    // Dereferences the label, so the index must belong to an existing tab; getLabelMovie() gives
    // null for one out of range.
    std::shared_ptr<DisplayObject> marker(const BMTabs& tabs, int index) {
        return platform::findChild(*label(tabs, index), "marker_mc");
    }
    // Aims at the middle of the button: tab 2 is clicked at (250, 30).
    void tapTab(int index) { host.click(index * 100 + 50, 30); }

    platform::DesignLibrary library;
    platform::HeadlessHost host{640, 200};
    std::vector<int> reported;
};

TEST_F(BMTabsTest, CollectsTabsUpToTheFirstIncompleteOne) {
    // Parts for tabs 0 to 2 and a lone button for tab 4.
    auto tabs = bar(3, false, {4});
    // Index 3 has no parts, so collecting stops there with a count of 3 and the button at index 4
    // is not reached.
    EXPECT_EQ(tabs->tabCount(), 3u);
    EXPECT_EQ(tabs->tabs().size(), 3u);
    EXPECT_EQ(tabs->id(), 0);
    // Tab 0 is selected from the start with nothing before it, hence -1.
    EXPECT_EQ(tabs->prev(), -1);
    EXPECT_TRUE(tabs->isTabs());
    EXPECT_TRUE(tabs->tabs()[0]->visible());
    EXPECT_FALSE(tabs->tabs()[1]->visible());
    EXPECT_FALSE(button(*tabs, 0)->visible()) << "the selected tab cannot be tapped again";
    EXPECT_TRUE(button(*tabs, 1)->visible());
    EXPECT_FALSE(marker(*tabs, 2)->visible());
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(label(*tabs, index)->colorTransform().isIdentity())
            << "a new bar shows its designed colours";
    // The label covers the same area as its button, so a label that took touches could catch the
    // tap meant for the button.
    EXPECT_FALSE(label(*tabs, 1)->touchable());
}

TEST_F(BMTabsTest, ATapSelectsAndReportsTheIndexFromTheButtonsName) {
    auto tabs = bar(8);
    tapTab(7);
    EXPECT_EQ(reported, (std::vector<int>{7}));
    EXPECT_EQ(tabs->id(), 7);
    EXPECT_EQ(tabs->prev(), 0);
    EXPECT_TRUE(tinted(*label(*tabs, 7), kAccent));
    EXPECT_TRUE(label(*tabs, 0)->colorTransform().isIdentity());
    EXPECT_TRUE(button(*tabs, 0)->visible());
    EXPECT_FALSE(tabs->tabs()[0]->visible());
    // The second tap lands where button 7 was. Hidden, it sends nothing, so the list keeps its
    // single entry.
    tapTab(7);
    EXPECT_EQ(reported.size(), 1u) << "the selected tab's button is hidden";
}

TEST_F(BMTabsTest, AnUnselectableBarReportsTheSelectedTabAgain) {
    auto tabs = bar(3);
    tabs->setUnselectable(true);
    // Selecting from code reports nothing: after the two taps the list holds just their two
    // entries.
    tabs->setId(1);
    EXPECT_TRUE(button(*tabs, 1)->visible());
    tapTab(1);
    tapTab(1);
    EXPECT_EQ(reported, (std::vector<int>{1, 1}));
    EXPECT_TRUE(tabs->tabs()[1]->visible());
    EXPECT_EQ(tabs->id(), 1);
}

TEST_F(BMTabsTest, UnselectablePointsReportWithoutSelecting) {
    auto tabs = bar(3);
    // Index 2 acts as a plain button: its tap is reported, while tab 0 stays selected and
    // highlight 2 stays hidden.
    tabs->setUnselectablePoints({2});
    tapTab(2);
    EXPECT_EQ(reported, (std::vector<int>{2}));
    EXPECT_EQ(tabs->id(), 0);
    EXPECT_FALSE(tabs->tabs()[2]->visible());
}

TEST_F(BMTabsTest, MarksKeepTheirTintUntilTheColoursAreWrittenAgain) {
    auto tabs = bar(3, true);
    tabs->setIconTintColor(0x0000FF);
    tabs->setMarkedPoints({1});
    EXPECT_TRUE(marker(*tabs, 1)->visible());
    EXPECT_FALSE(marker(*tabs, 0)->visible());
    EXPECT_TRUE(tinted(*label(*tabs, 1), kAccent));
    auto icon1 = platform::findChild(*tabs, "icon1");
    EXPECT_TRUE(tinted(*icon1, 0x0000FF));

    // Tab 1 is selected and then left, the step that puts an unmarked label back to its unselected
    // colour. The mark has to prevent that here.
    tabs->setId(1);
    tabs->setId(2);
    EXPECT_TRUE(tinted(*label(*tabs, 1), kAccent)) << "deselecting a marked tab keeps its tint";
    EXPECT_TRUE(tinted(*label(*tabs, 2), kAccent));
    EXPECT_TRUE(tinted(*platform::findChild(*tabs, "icon2"), 0x0000FF));

    // Writing the unselected colour goes over the labels again without regard to marks: label 1
    // turns 0x999999 while its marker stays visible, and label 2 keeps the accent because it is
    // selected.
    tabs->setUntintColor(0x999999);
    EXPECT_TRUE(tinted(*label(*tabs, 1), 0x999999)) << "re-colouring takes the mark's tint off";
    EXPECT_TRUE(marker(*tabs, 1)->visible());
    EXPECT_TRUE(tinted(*label(*tabs, 2), kAccent));

    // Clearing the marks hides the marker alone; label 1 already has the unselected colour and
    // keeps it.
    tabs->setMarkedPoints({});
    EXPECT_FALSE(marker(*tabs, 1)->visible());
    EXPECT_TRUE(tinted(*label(*tabs, 1), 0x999999));
}

// Off, the bar stays at full alpha (no alpha keeps a label readable on the chosen fill): the
// highlights take the grey off fill, also one chosen while off, and the labels their colours.
TEST_F(BMTabsTest, AnOffBarGreysItsHighlightsAndTakesNoTaps) {
    auto tabs = bar(3);
    tabs->setTintColor(0xFFFFFF);
    tabs->setEnable(false);
    EXPECT_EQ(tabs->alpha(), 1);
    // Hidden highlights are checked too, since a tab chosen while the bar is off must appear in
    // the off fill straight away.
    for (const auto& highlight : tabs->tabs())
        EXPECT_TRUE(tinted(*highlight, BMTabs::OFF_FILL));
    EXPECT_TRUE(tinted(*label(*tabs, 0), 0xFFFFFF));
    tapTab(1);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(tabs->id(), 0);
    // Being off blocks taps but not selection from code. The final list of {1} shows that this
    // call was not reported either.
    tabs->setId(2);
    EXPECT_TRUE(tabs->tabs()[2]->visible());
    EXPECT_TRUE(tinted(*tabs->tabs()[2], BMTabs::OFF_FILL));

    tabs->setEnable(true);
    EXPECT_EQ(tabs->alpha(), 1);
    for (const auto& highlight : tabs->tabs())
        EXPECT_TRUE(highlight->colorTransform().isIdentity());
    tapTab(1);
    EXPECT_EQ(reported, (std::vector<int>{1}));
}

TEST_F(BMTabsTest, LabelsAreReachedByIndex) {
    auto tabs = bar(2);
    tabs->setLabel(1, "Filters");
    EXPECT_EQ(tabs->getLabelField(1)->text(), "Filters");
    EXPECT_EQ(tabs->getLabelField(5), nullptr);
    EXPECT_EQ(tabs->getLabelMovie(-1), nullptr);
    // An index past the end is ignored without error. An id of -1 is accepted and clears the
    // selection, with the old tab 0 moving to prev().
    tabs->setLabel(5, "ignored");
    tabs->setId(-1);
    EXPECT_EQ(tabs->id(), -1);
    EXPECT_EQ(tabs->prev(), 0);
    EXPECT_FALSE(tabs->tabs()[0]->visible());
}

}  // namespace
