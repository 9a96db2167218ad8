/*
 * Opens the pop-up windows on a simulated stage and checks their layout, entrance, closing and
 * reports. A test builds a window from a design symbol, gives it the screen size, then sets its
 * texts, which lays the parts out. showMe returns the seconds until the window takes taps, and the
 * tests advance the host by that time before tapping. Reports gather in one list and presses that
 * get through to the page in one counter, so loops over several windows have to tidy up between
 * cases.
 */
#include "main/lx/WorkInfoWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/WorkInfoWin2.h"
#include "main/lx/intro/Step2.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

using platform::DisplayObject;
using platform::TextField;

namespace {

std::string numberedLines(int count) {
    std::string html;
    for (int line = 1; line <= count; ++line) {
        if (line > 1) html += "<br>";
        html += "line " + std::to_string(line);
    }
    return html;
}

// Windows are tested through their named parts, so a renamed part in a design shows up here as a
// missing path.
class WorkInfoWinTest : public ToolkitWidgetsFixture {
protected:
    // The type defaults to the plain window. Tests that call methods of a subclass name it, and
    // the symbol must then build that class.
    template <typename T = WorkInfoWin>
    std::shared_ptr<T> popUp(const std::string& symbol) {
        auto window = build<T>(symbol);
        host->stage().addChild(window);
        window->init(640, 1136, 1036, 1);
        // Listening starts after init, so the list holds only what the test itself causes. The
        // order of these types within the list is checked too.
        record(*window, {BMEvent::WIN_CLOSE, BMEvent::MISC, BMEvent::STEP_COMPLETED,
                         BMEvent::POINTS_SELECTED});
        return window;
    }
    // The path starts at the window layer, with a slash for nesting, as in "info_mc/txt". A
    // missing part is noted with its path and comes back as null; an ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<DisplayObject> part(const WorkInfoWin& window, const std::string& path) {
        auto found = platform::findChild(*window.windowLayer(), path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    std::shared_ptr<TextField> text(const WorkInfoWin& window, const std::string& path) {
        return std::dynamic_pointer_cast<TextField>(part(window, path));
    }
    // A shape under the pop-up that counts the presses reaching it.
    int* pageBeneath() {
        auto page = std::make_shared<platform::Shape>();
        page->beginFill(0xEEEEEE);
        page->drawRect(0, 0, 640, 1136);
        page->endFill();
        // Placed at the bottom, so a press reaches it only when no window above takes it.
        host->stage().addChildAt(page, 0);
        page->addEventListener(platform::PointerEvent::DOWN,
                               [this](platform::Event&) { ++pressesBeneath; });
        // Points into the fixture, so it is valid only as long as the test runs.
        return &pressesBeneath;
    }

    int pressesBeneath = 0;
};

// The limit is twenty lines. A text of exactly twenty stays whole, and one line more is enough for
// the cut.
TEST_F(WorkInfoWinTest, TheTextKeepsAtMostItsLines) {
    struct Case {
        const char* symbol;
        int lines;
        int shownLines;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"workInfoWin", 20, 20, false},
        {"workInfoWin", 21, 20, true},
        {"workInfoWin", 35, 20, true},
        {"workInfoWin2", 21, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.lines));
        auto window = popUp(c.symbol);
        window->setInfo(numberedLines(c.lines));
        auto info = text(*window, "info_txt");
        EXPECT_EQ(info->numLines(), c.shownLines);
        EXPECT_EQ(info->lineText(0), "line 1");
        if (c.cut) {
            // Index 19 is the twentieth line. The dots are added to that last kept line and do not
            // take a line of their own.
            EXPECT_EQ(info->lineText(19), "line 20...");
        } else {
            EXPECT_EQ(info->lineText(19), "line 20");
        }
    }
}

TEST_F(WorkInfoWinTest, AHeaderIsUpperCasedOnOneLine) {
    auto window = popUp("workInfoWin");
    window->setHeader("Open studios");
    auto header = text(*window, "info_mc/txt");
    EXPECT_EQ(header->text(), "OPEN STUDIOS");
    window->setHeader("A very long header about the open studios of the whole city this weekend");
    const std::string cut = header->text();
    // The size is unsigned, so subtracting 3 from a shorter text would wrap round to a huge
    // position in the next check.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // The cut takes the end of the header and keeps its beginning.
    EXPECT_EQ(cut.substr(0, 6), "A VERY");
    EXPECT_EQ(header->numLines(), 1);
}

TEST_F(WorkInfoWinTest, TheWindowGrowsWithItsTextAndIsCentred) {
    for (int lines : {1, 6, 20}) {
        SCOPED_TRACE(lines);
        auto window = popUp("workInfoWin");
        window->setInfo(numberedLines(lines));
        auto info = text(*window, "info_txt");
        auto top = part(*window, "top");
        auto middle = part(*window, "middle");
        auto bottom = part(*window, "bottom");
        // The lower edge starts 25 below the text, moved to a whole pixel.
        EXPECT_EQ(bottom->y(), std::trunc(info->y() + info->height() + 25));
        // The middle is one pixel longer than the gap it fills. With a top of 40 and the bottom at
        // 300 it is 261 high, so it runs slightly under the bottom part and leaves no seam.
        EXPECT_EQ(middle->height(), std::trunc(bottom->y() - top->height() + 1));
        const auto& layer = window->windowLayer();
        // Half of the free height, cut to a whole number: a window 501 high leaves 635, so it
        // starts at 317.
        EXPECT_EQ(window->winStartY(), static_cast<int>(std::trunc((1136 - layer->height()) / 2)));
        EXPECT_EQ(layer->y(), window->winStartY());
    }
}

TEST_F(WorkInfoWinTest, TheEntranceFadesInAndSlidesDownOnTime) {
    struct Case {
        const char* symbol;
        double fade;  // SHOW_TIME1
        double lag;   // SHOW_TIME2
    };
    const std::vector<Case> cases = {
        {"workInfoWin", 0.1, 1.0 / 12},
        {"introFlowStep2", 1.0 / 12, 1.0 / 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto window = popUp(c.symbol);
        window->setInfo("Twelve galleries open their doors this weekend.");
        const double start = host->nowMs();
        const double delay = 0.5;
        // The delay, the lag and the fade add up. For workInfoWin that is 0.5 + 0.083 + 0.1, about
        // 0.683 seconds, and for introFlowStep2 about 0.655.
        const double live = window->showMe(delay);
        EXPECT_DOUBLE_EQ(live, delay + c.lag + c.fade);
        const auto& dim = window->dimLayer();
        const auto& layer = window->windowLayer();
        auto info = text(*window, "info_txt");
        // Turns a moment counted from the start of the entrance into the milliseconds still to go,
        // which is what advance expects.
        auto at = [&](double seconds) { host->advance(start + seconds * 1000 - host->nowMs()); };

        EXPECT_TRUE(window->visible());
        EXPECT_EQ(dim->alpha(), 0);
        // The window waits 60 above its resting place, from where it slides down.
        EXPECT_EQ(layer->y(), window->winStartY() - 60);
        // Just before the delay ends nothing may have begun to show.
        at(delay - 0.02);
        EXPECT_EQ(dim->alpha(), 0);
        EXPECT_FALSE(info->visible());
        at(delay + c.fade + 0.02);
        EXPECT_EQ(dim->alpha(), 1) << "the dim layer is in";
        at(delay + c.lag + 0.02);
        EXPECT_TRUE(info->visible());
        // The text can already be read, but the buttons stay closed to taps until the slide has
        // ended.
        EXPECT_FALSE(layer->childrenTouchable());
        at(live + 0.02);
        EXPECT_EQ(layer->alpha(), 1);
        EXPECT_EQ(layer->y(), window->winStartY());
        EXPECT_TRUE(layer->childrenTouchable()) << "the close button is live";
        // Hidden before the next symbol is opened, since the window itself stays on the stage.
        window->hideMe();
    }
}

TEST_F(WorkInfoWinTest, OnlyThePlainWindowClosesOnTheDimLayerAndAllBlockTheScreen) {
    struct Case {
        const char* symbol;
        bool dimCloses;
    };
    const std::vector<Case> cases = {
        {"workInfoWin", true},
        {"workInfoWin2", false},
        {"introFlowStep2", false},
    };
    pageBeneath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        reports.clear();
        auto window = popUp(c.symbol);
        window->setInfo("Short text.");
        // showMe gives seconds and advance takes milliseconds; 20 more put the clock just past the
        // end of the entrance.
        host->advance(window->showMe() * 1000 + 20);
        // Measured in stage coordinates, because that is where the clicks are given.
        const platform::Rect box = window->windowLayer()->getBounds(host->stage());
        host->click(box.x + box.width / 2, box.y + 40);
        EXPECT_TRUE(window->visible()) << "a tap on the window itself";
        // A corner outside the window, where only the dim layer lies.
        host->click(5, 5);
        EXPECT_EQ(window->visible(), !c.dimCloses);
        // The counter runs on through the cases and must stay at zero. A press that closes the
        // window may not reach the page as well, nor may one that the window ignores.
        EXPECT_EQ(pressesBeneath, 0);
        if (c.dimCloses) {
            EXPECT_EQ(reportTypes().front(), BMEvent::WIN_CLOSE);
        }
        // Two of the windows are still open at this point and would catch the clicks meant for the
        // next one.
        host->stage().removeChild(*window);
    }
}

TEST_F(WorkInfoWinTest, EveryHidingReportsTheClose) {
    auto window = popUp("workInfoWin");
    // The window has not been shown yet, and hiding it still reports the close.
    window->hideMe();
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE}));
    // The report carries the window itself as its target, so a listener can tell which pop-up was
    // closed.
    const auto* target = reports[0].params.get<std::shared_ptr<DisplayObject>>("target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->get(), window.get());

    reports.clear();
    window->setInfo("Text.");
    host->advance(window->showMe() * 1000 + 20);
    // The close button leads to the same single report as a direct call.
    tap(*part(*window, "close_btn"));
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE}));
}

TEST_F(WorkInfoWinTest, ATappedLinkClosesThePopUpAndIsPassedOn) {
    auto window = popUp("workInfoWin");
    window->setInfo("See <a href='event:map'>the map</a>.");
    window->showMe();
    // Makes the parts touchable at once, before the entrance has finished, so a link in the text
    // can be tapped early.
    window->setTextEnabled();
    EXPECT_TRUE(window->windowLayer()->childrenTouchable());
    std::string passed;
    window->addEventListener(platform::LinkEvent::LINK, [&](platform::Event& event) {
        // Only an event sent by the window counts. The text field's own link event, should it pass
        // through here, is not taken for it.
        if (event.target() == window.get())
            passed = static_cast<platform::LinkEvent&>(event).href();
    });
    platform::LinkEvent link("event:map");
    // Sent straight at the text field, which spares the test from finding the link's place on the
    // screen.
    text(*window, "info_txt")->dispatchEvent(link);
    EXPECT_FALSE(window->visible());
    // The address is handed on whole, with its "event:" in front.
    EXPECT_EQ(passed, "event:map");
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE}));
}

TEST_F(WorkInfoWinTest, TheTallWindowsButtonClosesThenReportsItsCode) {
    auto window = popUp<WorkInfoWin2>("workInfoWin2");
    window->setCode("redeem");
    window->setInfo2("You found <b>three</b> of five galleries");
    window->setInfo("Visit two more to win a print.");
    auto button = part(*window, "btn_btn");
    // One button height stays free below the button: with a height of 60 it stands at 1016 on a
    // screen of 1136.
    EXPECT_EQ(button->y(), 1136 - 2 * button->height());
    EXPECT_EQ(part(*window, "bottom")->y(), std::trunc(button->y() + button->height()));
    auto rule = part(*window, "info2_mc/hline");
    auto subText = text(*window, "info2_mc/txt");
    // The blocks hang below each other: the rule 20 under the smaller text, then the body text 32
    // under the whole block. A longer smaller text therefore pushes the body down.
    EXPECT_EQ(rule->y(), std::trunc(subText->y() + subText->height() + 20));
    const auto block = part(*window, "info2_mc");
    EXPECT_EQ(text(*window, "info_txt")->y(), std::trunc(block->y() + block->height() + 32));

    host->advance(window->showMe() * 1000 + 20);
    EXPECT_TRUE(part(*window, "info2_mc")->visible());
    // A disabled button must neither close the window nor report, so the list stays empty until it
    // is enabled again.
    window->enableWindowButton(false);
    tap(*button);
    EXPECT_TRUE(reports.empty());
    window->enableWindowButton(true);
    tap(*button);
    // The close comes before the code, so a listener that acts on the code finds the window
    // already hidden.
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE, BMEvent::MISC}));
    EXPECT_EQ(reports[1].params.string("code"), "redeem");
}

// This design has no close_btn. The window must still open its parts to taps after the entrance,
// or the one button it has could not be used.
TEST_F(WorkInfoWinTest, TheTallWindowIsLiveWithoutACloseButton) {
    auto& library = platform::DesignLibrary::instance();
    auto report = library.loadText(
        "<design><symbol name='workInfoWin2NoClose' class='WorkInfoWin2'>"
        "<shape name='top'><rect width='560' height='40' fill='white'/></shape>"
        "<shape name='middle' y='40'><rect width='560' height='10' fill='white'/></shape>"
        "<shape name='bottom' y='300'><rect width='560' height='40' fill='white'/></shape>"
        "<container name='info2_mc'><text name='txt' width='400' multiline='true'/></container>"
        "<text name='info_txt' y='100' width='400' multiline='true' wordWrap='true'/>"
        "<button name='btn_btn' y='200'><up><shape><rect width='200' height='60' fill='white'/>"
        "</shape></up></button></symbol></design>",
        "no-close", EASELRY_SOURCE_DIR);
    // The first error is read only when loading failed, so an empty list of errors is not touched.
    ASSERT_TRUE(report.ok()) << report.errors[0];
    auto window = popUp<WorkInfoWin2>("workInfoWin2NoClose");
    host->advance(window->showMe() * 1000 + 20);
    EXPECT_TRUE(window->windowLayer()->childrenTouchable());
    tap(*part(*window, "btn_btn"));
    // No code was set here, and the button still sends its report after the close.
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE, BMEvent::MISC}));
}

TEST_F(WorkInfoWinTest, TheExplanationPopUpReportsItsStepAndItsExtraButton) {
    auto window = popUp<Step2>("introFlowStep2Plus");
    // The data comes back in the reports of the step and of the extra button, which lets a
    // listener tell which pop-up they belong to.
    window->setData(std::string("popup-1"));
    window->setExtraEnabled(true);
    window->setHeader("Welcome");
    window->setInfo("Find the art near you");
    // Unlike the plain window, this one also puts its body text in capitals.
    EXPECT_EQ(text(*window, "info_txt")->text(), "FIND THE ART NEAR YOU");
    auto info = text(*window, "info_txt");
    auto extra = part(*window, "extra_btn");
    auto close = part(*window, "close_btn");
    // The parts stack up below the text: the extra button after 40, the close button 95 below
    // that, and the lower edge directly at its end. A change in one moves everything under it.
    EXPECT_EQ(extra->y(), info->y() + info->height() + 40);
    EXPECT_EQ(close->y(), std::trunc(extra->y() + extra->height() + 95));
    EXPECT_EQ(part(*window, "bottom")->y(), std::trunc(close->y() + close->height()));

    host->advance(window->showMe() * 1000 + 20);
    tap(*extra);
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::WIN_CLOSE, BMEvent::STEP_COMPLETED,
                                                       BMEvent::POINTS_SELECTED}));
    // Starts at 1, as the data is expected in the two reports after the close.
    for (std::size_t index = 1; index < 3; ++index) {
        const auto* data = reports[index].params.get<std::string>("data");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(*data, "popup-1");
    }

    reports.clear();
    // The window is already hidden, yet hiding reports the close and the step again. The select is
    // absent, because it belongs to the tap on the extra button.
    window->hideMe();
    EXPECT_EQ(reportTypes(),
              (std::vector<std::string>{BMEvent::WIN_CLOSE, BMEvent::STEP_COMPLETED}))
        << "also when it is not on screen";
}

TEST_F(WorkInfoWinTest, WithoutTheExtraButtonTheCloseButtonFollowsTheText) {
    auto window = popUp<Step2>("introFlowStep2");
    // Five lines for a header that keeps four: the fifth is dropped and the fourth gets the dots,
    // while the plain window keeps just one line.
    window->setHeader("One<br>two<br>three<br>four<br>five");
    auto header = text(*window, "info_mc/txt");
    EXPECT_EQ(header->numLines(), 4);
    EXPECT_EQ(header->lineText(3), "FOUR...");
    auto rule = part(*window, "info_mc/hline_mc");
    // The rule lies 20 under the header and the text 40 under the whole block, so the text starts
    // lower the more lines the header has.
    EXPECT_EQ(rule->y(), header->y() + header->height() + 20);
    window->setInfo("Text");
    auto info = text(*window, "info_txt");
    auto block = part(*window, "info_mc");
    EXPECT_EQ(info->y(), block->y() + block->height() + 40);
    // Without the extra button the distance of 95 is counted from the text itself, so no gap is
    // left where that button would stand.
    EXPECT_EQ(part(*window, "close_btn")->y(), std::trunc(info->y() + info->height() + 95));
}

TEST_F(WorkInfoWinTest, DrawsAnOpenPopUpOverThePage) {
    pageBeneath();
    auto window = popUp("workInfoWin");
    window->setHeader("Open studios");
    window->setInfo(
        "Twelve galleries open their doors this weekend, from <b>10 am</b> to <b>6 pm</b>. "
        "Meet the artists, see new work before it is hung, and find your way with the map.");
    host->advance(window->showMe() * 1000 + 50);
    host->render();
    // Saved before the comparison, so the drawn picture is at hand when the next check fails.
    ASSERT_TRUE(host->snapshot(std::string(EASELRY_BINARY_DIR) + "/popup.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/popup.png"));
    const platform::Rect box = window->windowLayer()->getBounds(host->stage());
    auto rgb = [&](double x, double y) {
        // The mask drops the top byte and leaves just the colour.
        return host->frame().pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
    };
    EXPECT_EQ(rgb(box.x + 10, box.y + box.height / 2), 0xFFFFFFu) << "the window";
    // The page's 0xEEEEEE under black at 15 %.
    const std::uint32_t dimmed = rgb(5, 5);
    // 0xEE is 238, and 15 % of black leaves 238 × 0.85 = 202.3, so 201 to 204 pass. One channel is
    // enough because the page is grey.
    EXPECT_NEAR(static_cast<int>(dimmed & 0xFF), 0xEE * 0.85, 2);
}

// The tall window's art fills the room between the body and the button, and its own shade
// joins the dim layer over the whole screen.
struct ArtCase {
    const char* name;
    double screenHeight;
    int bodyLines;
    // Whole keeps the designed size, Smaller is scaled down to fit, and Hidden means that no room
    // is left for it.
    enum { Whole, Smaller, Hidden } art;
};

// The art is 300 high and needs 24 free on both sides, so it stays whole only with at least 348
// between body and button. A lower screen moves the button up and more lines move the body's end
// down.
const ArtCase kArtCases[] = {
    {"RoomToSpare", 1136, 1, ArtCase::Whole},
    {"ShortScreen", 700, 14, ArtCase::Smaller},
    {"NoRoom", 420, 20, ArtCase::Hidden},
};

class WorkInfoWinArt : public WorkInfoWinTest, public ::testing::WithParamInterface<ArtCase> {};

TEST_P(WorkInfoWinArt, TheArtSitsCentredBetweenTheBodyAndTheButton) {
    auto& library = platform::DesignLibrary::instance();
    // The library is shared by the tests of one run, so the symbol is loaded by the first case and
    // found by the later ones.
    if (!library.hasSymbol("workInfoWin2Art")) {
        auto report = library.loadText(
            "<design><symbol name='workInfoWin2Art' class='WorkInfoWin2'>"
            "<shape name='dim_mc'><rect width='10' height='10' fill='#000000' alpha='0.4'/></shape>"
            "<shape name='top'><rect width='560' height='40' fill='white'/></shape>"
            "<shape name='middle' y='40'><rect width='560' height='10' fill='white'/></shape>"
            "<shape name='bottom' y='300'><rect width='560' height='40' fill='white'/></shape>"
            "<container name='info2_mc'><text name='txt' width='400' multiline='true'/></container>"
            "<text name='info_txt' y='100' width='400' multiline='true' wordWrap='true'/>"
            "<shape name='art_mc' x='100'><rect width='200' height='300' fill='#F15B29'/></shape>"
            "<button name='btn_btn' y='200'><up><shape><rect width='200' height='60' fill='white'/>"
            "</shape></up></button></symbol></design>",
            "art", EASELRY_SOURCE_DIR);
        ASSERT_TRUE(report.ok()) << report.errors[0];
    }
    const ArtCase& c = GetParam();
    auto window = popUp<WorkInfoWin2>("workInfoWin2Art");
    // Replaces the screen size given by popUp. It comes before setInfo, because the layout done
    // there needs the height of this case.
    window->init(640, c.screenHeight, c.screenHeight, 1);
    window->setInfo(numberedLines(c.bodyLines));

    // Looked for in the dim layer and no longer in the window, where the design has it. Its square
    // of 10 by 10 must be stretched over the whole screen.
    auto shade = platform::findChild(*window->dimLayer(), "dim_mc");
    ASSERT_TRUE(shade) << "the shade joins the dim layer";
    EXPECT_EQ(shade->getBounds(*window->dimLayer()), (platform::Rect{0, 0, 640, c.screenHeight}));

    auto art = part(*window, "art_mc");
    auto body = text(*window, "info_txt");
    auto button = part(*window, "btn_btn");
    if (c.art == ArtCase::Hidden) {
        EXPECT_FALSE(art->visible());
        // The place of hidden art means nothing, so the distances are not checked.
        return;
    }
    ASSERT_TRUE(art->visible());
    const double above = art->y() - (body->y() + body->height());
    const double below = button->y() - (art->y() + art->height());
    EXPECT_GE(above, 24);
    EXPECT_GE(below, 24);
    // One pixel of difference is allowed for rounding to whole positions.
    EXPECT_NEAR(above, below, 1) << "centred in the room";
    // Designed at 100 with a width of 200, its centre is at 200. Scaled to half it would have to
    // start at 150, so shrinking must move it as well.
    EXPECT_NEAR(art->x() + art->width() / 2, 200, 1) << "on its designed centre";
    if (c.art == ArtCase::Whole) {
        EXPECT_DOUBLE_EQ(art->scaleX(), 1);
    } else {
        EXPECT_LT(art->scaleX(), 1);
        // Both directions shrink alike, so the art keeps its proportions.
        EXPECT_DOUBLE_EQ(art->scaleY(), art->scaleX());
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, WorkInfoWinArt, ::testing::ValuesIn(kArtCases),
                         testsupport::CaseName());

}  // namespace
