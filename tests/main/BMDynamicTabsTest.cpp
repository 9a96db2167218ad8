/*
 * Checks how a tab bar builds its tabs from a list of names, fits them into its room, selects one
 * and starts again. Layout is tested on a small design with tabs exactly 200 wide, so that
 * positions can be worked out by hand; labels, selection and drawing use the library's own bar. A
 * bar takes its room, cutting and alignment before initTabs(), which creates the tabs. After that,
 * new names do not replace the tabs until resetTabs() is called, except that an empty list builds
 * one default tab.
 */
#include "main/lx/BMDynamicTabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"

using platform::Container;

namespace {

// Items whose width is only their label's margin (100 on each side) when the name is empty, so
// widths are exact; each says which symbol it came from.
std::string testDesign() {
    // Writes one tab symbol. The label starts at x 100 and the same margin is added on the right,
    // so an empty name gives 0 + 2 * 100 = 200. The right symbol gets no separator line, as
    // nothing follows it.
    auto item = [](const std::string& name, const std::string& kind, bool line) {
        std::string parts = "<symbol name='" + name + "'>";
        parts += "<shape name='tab_mc'><rect width='60' height='60' fill='#EEEEEE'/></shape>";
        parts +=
            "<container name='label_mc' x='100' y='10'><text name='txt' width='10' "
            "height='30'/></container>";
        if (line)
            parts +=
                "<shape name='vline_mc'><rect x='-1' width='1' height='60' "
                "fill='#CCCCCC'/></shape>";
        parts +=
            "<button name='btn_btn'><up><shape><rect width='60' height='60' fill='white' "
            "alpha='0'/></shape></up></button>";
        // An empty container whose name is the only mark of the symbol; kindOf() looks for it.
        parts += "<container name='" + kind + "'/>";
        return parts + "</symbol>";
    };
    // The frame is drawn 100 wide on purpose: the layout test expects the bar to stretch it over
    // all its tabs.
    return "<design>" + item("testTabLeft", "left_kind", true) +
           item("testTabCenter", "center_kind", true) + item("testTabRight", "right_kind", false) +
           "<symbol name='testDynamicBar' class='BMDynamicTabs'><shape name='bg_mc'><rect "
           "width='500' height='60' fill='white'/></shape><shape name='frame_mc'><rect "
           "width='100' height='60' fill='#F15B29'/></shape></symbol></design>";
}

// Tells which of the three symbols a tab was built from, or "?" when it carries none of the marks,
// which then shows in the failed comparison.
std::string kindOf(const Container& item) {
    for (const char* kind : {"left_kind", "center_kind", "right_kind"})
        if (platform::findChild(item, kind)) return kind;
    return "?";
}

class BMDynamicTabsTest : public ToolkitWidgetsFixture {
protected:
    // The design library is one instance for the whole process, so the test symbols are loaded
    // only by the first test that needs them.
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        if (!library.hasSymbol("testDynamicBar")) {
            auto report = library.loadText(testDesign(), "dynamic-tabs", EASELRY_SOURCE_DIR);
            ASSERT_TRUE(report.ok()) << report.errors[0];
        }
    }
    // The item symbols have to be named before initTabs(), which builds from them. The bar is
    // returned without tabs so that the caller can still set room, cutting and alignment.
    std::shared_ptr<BMDynamicTabs> testBar() {
        auto bar = build<BMDynamicTabs>("testDynamicBar");
        bar->setItemsClasses("testTabLeft", "testTabCenter", "testTabRight");
        host->stage().addChild(bar);
        record(*bar, {BMEvent::TAB_SELECTED});
        return bar;
    }
    std::vector<std::string> kinds(const BMDynamicTabs& bar) {
        std::vector<std::string> found;
        for (const auto& item : bar.getPoints())
            found.push_back(kindOf(*item));
        return found;
    }
};

// Each row gives the names, the room and the alignment, and expects which symbols are used and
// where the first tab stands. All tabs are 200 wide, so the remaining positions follow from the
// first one.
TEST_F(BMDynamicTabsTest, TabsFitTheRoomOrAreDropped) {
    struct Case {
        const char* name;
        int names;
        double room;
        bool cut;
        const char* align;
        std::vector<std::string> kinds;
        double firstX;
    };
    // With cutting, only two of three tabs fit in 500, the second becomes the right end, and the
    // pair starts at (500 - 400) / 2 = 50. Without cutting, 600 does not fit: the centre alignment
    // then starts at 0, while another alignment really centres and gives (500 - 600) / 2 = -50.
    // One tab is always kept: cut down from three it uses the right symbol, but a single name uses
    // the left one.
    const std::vector<Case> cases = {
        {"three of 200 in 500, cut",
         3,
         500,
         true,
         BMDynamicTabs::CENTER_ALIGN,
         {"left_kind", "right_kind"},
         50},
        {"three of 200 in 500, not cut",
         3,
         500,
         false,
         BMDynamicTabs::CENTER_ALIGN,
         {"left_kind", "center_kind", "right_kind"},
         0},
        {"wider than the room, any other alignment",
         3,
         500,
         false,
         "middle",
         {"left_kind", "center_kind", "right_kind"},
         -50},
        {"two in 500, centred",
         2,
         500,
         true,
         BMDynamicTabs::CENTER_ALIGN,
         {"left_kind", "right_kind"},
         50},
        {"two in 500, from the left",
         2,
         500,
         true,
         BMDynamicTabs::LEFT_ALIGN,
         {"left_kind", "right_kind"},
         0},
        {"one name", 1, 500, true, BMDynamicTabs::CENTER_ALIGN, {"left_kind"}, 150},
        {"a room narrower than the first tab keeps it",
         3,
         120,
         true,
         BMDynamicTabs::CENTER_ALIGN,
         {"right_kind"},
         0},
        {"a lone tab wider than the room",
         1,
         120,
         true,
         BMDynamicTabs::CENTER_ALIGN,
         {"left_kind"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for every row, because one that is already built would keep its old tabs.
        auto bar = testBar();
        // The first value is the room for the tabs; the NaN leaves the height of the background
        // alone.
        bar->initBack(c.room, std::numeric_limits<double>::quiet_NaN());
        bar->setCutHiddenPoints(c.cut);
        bar->setPointsAlign(c.align);
        bar->initTabs(std::vector<std::string>(static_cast<std::size_t>(c.names), ""));
        EXPECT_EQ(kinds(*bar), c.kinds);
        ASSERT_FALSE(bar->getPoints().empty());
        EXPECT_EQ(bar->getPoints()[0]->x(), c.firstX);
        // The total, the frame and the tab count have to agree with the tabs that were kept, not
        // with the names that were passed in.
        EXPECT_EQ(bar->countTotalPointsWidth(), 200 * c.kinds.size());
        EXPECT_EQ(bar->frame_mc->x(), c.firstX);
        EXPECT_EQ(bar->frame_mc->width(), 200 * c.kinds.size());
        EXPECT_EQ(bar->id(), 0);
        EXPECT_EQ(bar->tabCount(), c.kinds.size());
        for (std::size_t index = 1; index < bar->getPoints().size(); ++index)
            EXPECT_EQ(bar->getPoints()[index]->x(), c.firstX + 200 * index);
        // Takes the bar off the stage so that the next row does not lie over it.
        host->stage().removeChild(*bar);
    }
}

// Works on the library's own tabs, whose widths depend on the font, so the expected value is
// computed from the measured text instead of being written down.
TEST_F(BMDynamicTabsTest, EachTabIsAsWideAsItsUpperCasedLabel) {
    auto bar = build<BMDynamicTabs>("dynamicTabs");
    bar->initTabs({"Exhibits", "Galleries", "Art"});
    ASSERT_EQ(bar->getPoints().size(), 3u);
    for (const auto& item : bar->getPoints()) {
        auto label = platform::findChild(*item, "label_mc");
        auto text = platform::child<platform::TextField>(*label, "txt");
        // The text plus the label's left offset on both sides, rounded down to a whole number.
        // Background and button share this width, so the whole tab can be tapped.
        const double expected = std::floor(text->textWidth() + 2 * label->x());
        EXPECT_EQ(platform::findChild(*item, "tab_mc")->width(), expected);
        EXPECT_EQ(platform::findChild(*item, "btn_btn")->width(), expected);
        // The separator stands at the right edge. The check is needed because a tab symbol may
        // come without one, as the right-hand test symbol does.
        if (auto line = platform::findChild(*item, "vline_mc")) {
            EXPECT_EQ(line->x(), expected);
        }
    }
    auto first = platform::child<platform::TextField>(*bar->getPoints()[0], "label_mc/txt");
    EXPECT_EQ(first->text(), "EXHIBITS");
}

// An empty list rebuilds even a bar that already has tabs: the two from the first call give way to
// a single one.
TEST_F(BMDynamicTabsTest, NoNamesBuildOneDefaultTab) {
    auto bar = build<BMDynamicTabs>("dynamicTabs");
    bar->initTabs({"Exhibits", "Galleries"});
    bar->initTabs({});
    ASSERT_EQ(bar->getPoints().size(), 1u);
    const auto item = bar->getPoints()[0];
    EXPECT_EQ(platform::child<platform::TextField>(*item, "label_mc/txt")->text(), "DEFAULT TAB");
    auto line = platform::findChild(*item, "vline_mc");
    ASSERT_NE(line, nullptr) << "the left symbol has a separator";
    // The only tab is built from the left symbol but is also the last, so the line meant to part
    // it from a neighbour has to be hidden.
    EXPECT_FALSE(line->visible());
    EXPECT_TRUE(bar->wasInited());
}

// On a built bar initTabs() stores the new names but keeps the very same tabs and the selection,
// so three names stand beside two tabs until a reset.
TEST_F(BMDynamicTabsTest, ABuiltBarOnlyRecoloursUntilItIsReset) {
    auto bar = build<BMDynamicTabs>("dynamicTabs");
    bar->initTabs({"Exhibits", "Galleries"});
    const auto before = bar->getPoints();
    bar->setId(1);
    bar->initTabs({"One", "Two", "Three"});
    EXPECT_EQ(bar->getPoints(), before);
    EXPECT_EQ(bar->id(), 1);
    EXPECT_EQ(bar->_points, (std::vector<std::string>{"One", "Two", "Three"}));

    bar->resetTabs();
    EXPECT_FALSE(bar->wasInited());
    EXPECT_TRUE(bar->getPoints().empty());
    // The copy taken earlier keeps the old tabs alive, which allows the check that the reset
    // really took them off the bar.
    for (const auto& item : before)
        EXPECT_EQ(item->parent(), nullptr);
    bar->initTabs({"One", "Two", "Three"});
    EXPECT_EQ(bar->getPoints().size(), 3u);
    EXPECT_EQ(bar->id(), 0) << "every build starts afresh";
    // The second tab was selected before the reset; -1 shows that this is not carried over as the
    // previous selection.
    EXPECT_EQ(bar->prev(), -1);
}

// A tap and forceTabClick() take the same way: both send one report with the tab's place and
// change the selection. Going from tab 2 to tab 1 leaves 2 as the previous one.
TEST_F(BMDynamicTabsTest, ATapOrAForcedTapSelectsByTheItemsPlace) {
    auto bar = build<BMDynamicTabs>("dynamicTabs");
    host->stage().addChild(bar);
    record(*bar, {BMEvent::TAB_SELECTED});
    bar->initTabs({"Exhibits", "Galleries", "Artworks"});
    tap(*platform::findChild(*bar->getPoints()[2], "btn_btn"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.number("id"), 2);
    EXPECT_EQ(bar->id(), 2);
    auto second = platform::child<platform::Button>(*bar->getPoints()[1], "btn_btn");
    bar->forceTabClick(*second);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].params.number("id"), 1);
    EXPECT_EQ(bar->prev(), 2);
    // Labels of a dynamic bar are not label_txt fields.
    bar->setLabel(0, "ignored");
    EXPECT_EQ(bar->getLabelField(0), nullptr);
}

// NaN stands for "leave this size as it is". The first call keeps the drawn height of 60, and the
// second changes the height to 80 while the width stays at the 300 set before.
TEST_F(BMDynamicTabsTest, TheBackgroundTakesOnlyTheSizesThatAreNumbers) {
    auto bar = testBar();
    bar->initBack(300, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar->bg_mc->width(), 300);
    EXPECT_EQ(bar->bg_mc->height(), 60);
    bar->initBack(std::numeric_limits<double>::quiet_NaN(), 80);
    EXPECT_EQ(bar->bg_mc->width(), 300);
    EXPECT_EQ(bar->bg_mc->height(), 80);
}

TEST_F(BMDynamicTabsTest, DrawsATabBar) {
    auto bar = build<BMDynamicTabs>("dynamicTabs");
    host->stage().addChild(bar);
    bar->setY(40);
    bar->initTabs({"Exhibits", "Galleries", "Artworks"});
    bar->setId(1);
    host->render();
    ASSERT_TRUE(host->snapshot(std::string(EASELRY_BINARY_DIR) + "/tab-bar.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/tab-bar.png"));
    const platform::Rect selected = bar->getPoints()[1]->getBounds(host->stage());
    // The mask removes the top byte and leaves the three colour bytes for the comparison.
    const auto rgb = [&](double x, double y) {
        return host->frame().pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
    };
    // Both samples are taken 77 below the top of a tab: the selected one has to show the
    // underline's colour there, and its neighbour plain white. This fails on a misplaced underline
    // even if the reference image is replaced.
    EXPECT_EQ(rgb(selected.x + selected.width / 2, selected.y + 77), 0xF15B29u)
        << "the selected tab's underline";
    const platform::Rect other = bar->getPoints()[0]->getBounds(host->stage());
    EXPECT_EQ(rgb(other.x + other.width / 2, other.y + 77), 0xFFFFFFu);
}

}  // namespace
