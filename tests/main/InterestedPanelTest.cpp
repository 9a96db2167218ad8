/*
 * Drives an InterestedPanel with simulated taps, typed text and a clock that the tests move
 * forward by hand, while a fake transport plays the server. The fixture builds the panel closed,
 * at its lower position, with a path, a work name and an author. The answer tests register a reply
 * for kPath first, then open the panel, write, send and let the answer settle before reading which
 * look is up. The visibility of the input, loading, sent and error parts is checked against that
 * look.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/lx/IndexLX.h"
#include "main/lx/InterestedPanel.h"
#include "platform/design/DesignChild.h"
#include "tests/main/TourPagesFixture.h"

namespace {

using platform::FakeHttpResponse;
using tourpages::TourPages;
using Look = InterestedPanel::Look;

// The panel posts to this string and the transport answers under it, so both sides have to use the
// same constant.
constexpr const char* kPath = "http://t.test/artworks/501/inquiries/";

class Panel : public TourPages {
protected:
    std::shared_ptr<InterestedPanel> panel;
    void SetUp() override {
        TourPages::SetUp();
        IndexLX::TOKEN = "tok-ann";
        IndexLX::USER_NAME = "Ann Lee";
        panel = platform::DesignLibrary::instance().build<InterestedPanel>("InterestedPanel");
        // A fatal failure here makes GoogleTest skip the test body, so no test dereferences a
        // missing panel.
        ASSERT_TRUE(panel && panel->input_mc);
        host.stage().addChild(panel);
        panel->setScaleHeight(800);
        // The open position puts the background's lower edge at 1136: a background 800 high would
        // give a start of 336. The closed position is 1136 itself, just below that edge.
        panel->setStartY(1136 - panel->bg_mc->height());
        panel->init(1);
        panel->setEndY(1136);
        panel->setPath(kPath);
        panel->setWorkName("BLUE INTERIOR");
        panel->setAuthor("BY MARA QUELL");
    }
    void write(const std::string& text) {
        // The panel's input_mc holds a child of the same name, and that inner part takes the tap.
        tapPart(*platform::findChild(*panel->input_mc, "input_mc"));
        keys(panel->input_mc->nativeText()).type(text);
        keys(panel->input_mc->nativeText()).blur();
    }
    void send() { tapPart(*platform::findChild(*panel->input_mc, "submit_btn")); }
    // Returns right after the tap on the send button, so a caller can look at the sending state
    // before it settles the answer.
    void openAndSend(const std::string& text = "Is it still available?") {
        panel->open();
        settleAnswers();
        write(text);
        send();
    }
};

TEST_F(Panel, SlidesUpWithItsCloseButtonLiveOnlyAfterTheEntranceAndSlidesDownOnClose) {
    EXPECT_FALSE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->y(), 1136);
    panel->open();
    EXPECT_TRUE(panel->visible());
    // The button wakes after 1/6 + 1/8 s, about 292 ms: at 250 ms it must still be dead, at 350 ms
    // live.
    host.advance(250);
    EXPECT_FALSE(panel->zoom_btn->touchable()) << "not before 1/6 + 1/8 s";
    host.advance(100);
    EXPECT_TRUE(panel->zoom_btn->touchable());
    host.advance(200);
    EXPECT_DOUBLE_EQ(panel->y(), panel->startY());
    EXPECT_DOUBLE_EQ(panel->zoom_btn->y(), 0);
    tapPart(*panel->zoom_btn);
    // Closing takes effect at once for isOpen and the button; the panel's hiding is checked only
    // after the slide.
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->zoom_btn->touchable());
    host.advance(300);
    EXPECT_FALSE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->y(), 1136);
}

struct AnswerCase {
    const char* name;
    FakeHttpResponse answer;
    Look look;
};

class PanelAnswers : public Panel, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PanelAnswers, ShowTheSentOrTheErrorLook) {
    transport.on(kPath, GetParam().answer);
    openAndSend();
    settleAnswers();
    EXPECT_EQ(panel->look(), GetParam().look);
    EXPECT_EQ(panel->loading_mc->visible(), false);
    EXPECT_EQ(panel->sent_mc->visible(), GetParam().look == Look::Sent);
    EXPECT_EQ(panel->error_mc->visible(), GetParam().look == Look::Error);
    EXPECT_FALSE(panel->input_mc->visible());
}

FakeHttpResponse dropped() {
    FakeHttpResponse answer;
    answer.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    return answer;
}

// The body decides, not the HTTP status: code 200 with "ok" under status 500 counts as sent, while
// "error" under status 200 does not. The case of "OK" makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Inquiry, PanelAnswers,
    ::testing::Values(
        AnswerCase{"ok_in_capitals_under_200", {200, {}, R"({"data":"OK"})"}, Look::Sent},
        AnswerCase{"code_200_under_500", {500, {}, R"({"code":200,"data":"ok"})"}, Look::Sent},
        AnswerCase{"data_error", {200, {}, R"({"data":"error"})"}, Look::Error},
        AnswerCase{"refused_500", {500, {}, R"({"code":500,"message":"No"})"}, Look::Error},
        AnswerCase{"not_json", {200, {}, "<html>Bad Gateway</html>"}, Look::Error},
        AnswerCase{"dropped", dropped(), Look::Error}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(Panel, TheSentLookNamesTheUserOrShowsADash) {
    // The second round reuses the panel that still shows the first sent look, so opening it must
    // bring the input back.
    for (const char* name : {"Ann Lee", ""}) {
        SCOPED_TRACE(name);
        IndexLX::USER_NAME = name;
        transport.on(kPath, {200, {}, R"({"code":200,"data":"OK"})"});
        openAndSend();
        settleAnswers();
        auto shown = platform::child<platform::TextField>(*panel->sent_mc, "uname_txt");
        EXPECT_EQ(shown->text(), *name ? "ANN LEE" : "-");
    }
}

TEST_F(Panel, ReopeningDuringASendAbortsItAndItsAnswerChangesNothing) {
    transport.on(kPath, {200, {}, R"({"code":200,"data":"OK"})", 0, true, 500});
    openAndSend();
    // Nothing settles between the send and this check, so the request is still under way when the
    // panel closes.
    EXPECT_EQ(panel->look(), Look::Sending);
    EXPECT_TRUE(panel->loading_mc->visible());
    panel->close();
    panel->open();
    EXPECT_EQ(panel->look(), Look::Input);
    // A longer wait than usual gives a late answer time to do harm if the abort had failed.
    settleAnswers(60);
    EXPECT_EQ(panel->look(), Look::Input);
    EXPECT_EQ(transport.cancelledCount(), 1u);
}

TEST_F(Panel, WithoutAUrlTheInquiryGoesNowhereAndTheTextStays) {
    // Replaces the path that SetUp gave, which leaves the panel open but with nowhere to send.
    panel->setPath("");
    openAndSend("For the previous artwork?");
    settleAnswers();
    EXPECT_EQ(panel->look(), Look::Error);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(panel->input_mc->displayField()->text(), "For the previous artwork?");
}

TEST_F(Panel, ALongNameIsCutToOneLine) {
    panel->setWorkName("A VERY LONG ARTWORK NAME THAT CANNOT FIT ON ONE LINE OF THE PANEL");
    EXPECT_EQ(panel->name_txt->numLines(), 1);
    const std::string shown = panel->name_txt->text();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

}  // namespace
