/*
 * Drives the message box through its layout, typing and sending with a headless text field and a
 * fake HTTP transport. Most tests write into the field, leave it, tap send and advance the host,
 * because the answer arrives only as frames run. The recorded events then show the outcome, and
 * the transport's request list shows what was sent. The fixture's box, token and client settings
 * are shared state, which is set up before each test and taken down after it.
 */
#include "main/lx/MultilineInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "main/FlurryAnalytics.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlVariables.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"
#include "ui/ButtonLook.h"

using platform::FakeHttpResponse;
using platform::TextInputHeadless;

namespace {

// Nothing listens here: the fake transport answers by matching this address against its routes.
constexpr const char* kSend = "http://127.0.0.1/inquiry";

// A message box at (40, 200) of the stage, 340 units tall with its button, built and scaled 1.
class MultilineInputTest : public ToolkitWidgetsFixture {
protected:
    // The order matters. The headless services come first, since the box takes its text field from
    // them, and the analytics record is cleared after the instance is made, so that a test counts
    // only its own calls. The height is set before build() and the scale after it.
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        services = platform::HeadlessServices::install();
        FlurryAnalytics::dropInstance();
        FlurryAnalytics::getInstance();
        services.analytics->clear();
        platform::HttpClient::instance().setTransport(&transport);
        IndexLX::TOKEN = "token-1";
        box = build<MultilineInput>("multilineInput");
        ASSERT_NE(box, nullptr);
        box->setX(40);
        box->setY(200);
        host->stage().addChild(box);
        box->setInputHeight(340);
        box->build();
        box->init(1);
        box->setPath(kSend);
        record(*box, {BMEvent::SENDING_DATA, BMEvent::DATA_SENT, BMEvent::SENDING_DATA_ERROR});
    }
    // The client holds a plain pointer to the transport, a member of this fixture, so it has to
    // let go of it before the fixture is destroyed. The box goes first, while the transport is
    // still there.
    void TearDown() override {
        box.reset();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().reset();
        platform::Services::reset();
        IndexLX::TOKEN.clear();
        ToolkitWidgetsFixture::TearDown();
    }

    // The cast to a reference throws when the box holds another kind of field, so a wrong set-up
    // fails here and not later.
    TextInputHeadless& keyboard() {
        return dynamic_cast<TextInputHeadless&>(box->nativeText()->field());
    }
    // The box keeps its text twice, in the native field used for typing and in the display field
    // drawn when that is closed. Tests read both to see that they agree.
    std::string nativeText() { return box->nativeText()->field().text(); }
    std::string shownText() { return box->displayField()->text(); }
    std::uint32_t shownColor() { return box->displayField()->defaultTextFormat().color; }
    void tapBox() { tap(*platform::findChild(*box, "input_mc")); }
    void tapSend() { tap(*platform::findChild(*box, "submit_btn")); }
    // Opens the field, types, and leaves it.
    void write(const std::string& text) {
        tapBox();
        keyboard().type(text);
        keyboard().blur();
    }
    // at() throws when fewer requests were made than the index asks for, so a missing send fails
    // the test.
    platform::UrlVariables sentForm(std::size_t index = 0) {
        return platform::UrlVariables::decode(transport.requests().at(index).body);
    }

    platform::HeadlessServices services;
    platform::FakeHttpTransport transport;
    std::shared_ptr<MultilineInput> box;
};

TEST_F(MultilineInputTest, TheBoxIsLaidOutForItsHeight) {
    // The designed gap between the box and the button.
    auto designed = build<MultilineInput>("multilineInput");
    // The gap is measured on a second box that is never built, because build() moves the parts of
    // the first one.
    auto designedBox = platform::findChild(*designed, "input_mc");
    const double gap = platform::findChild(*designed, "submit_btn")->y() -
                       (designedBox->y() + designedBox->height());
    auto input = platform::findChild(*box, "input_mc");
    auto background = platform::findChild(*input, "bg_mc");
    auto button = platform::findChild(*box, "submit_btn");
    // The background takes what the button and the gap leave of the 340 units, cut to a whole
    // number: a remainder of 271.6 would give 271.
    EXPECT_NEAR(background->height(), std::trunc(340 - button->height() - gap), 1e-9);
    EXPECT_NEAR(button->y(), input->y() + background->height() + gap, 1e-9);
    // The text keeps the same margin below as above, hence twice its y.
    EXPECT_NEAR(box->displayField()->boxHeight(),
                background->height() - 2 * box->displayField()->y(), 1e-9);
    EXPECT_TRUE(box->nativeText()->multiline());
    EXPECT_GT(box->nativeText()->numberOfLines(), 4u);
    // The native field is placed in stage coordinates, so the box's own position of (40, 200) is
    // added to the place of the display field.
    EXPECT_EQ(box->nativeText()->field().viewport().x, 40 + box->displayField()->x());
    EXPECT_EQ(box->nativeText()->field().viewport().y, 200 + box->displayField()->y());
    EXPECT_FALSE(box->nativeText()->field().visible());
    EXPECT_EQ(shownText(), "MESSAGE");
    EXPECT_EQ(shownColor(), MultilineInput::PLACEHOLDER_COLOR);
    EXPECT_FALSE(box->sendEnabled());
}

TEST_F(MultilineInputTest, ScalingSetsTheFontAndTheWidth) {
    const double width = box->nativeText()->width();
    // A second init() rescales a box that is already built. The font size is rounded up, 31.5 to
    // 32, while the width is cut down: 301 units would become 451, not 451.5.
    box->init(1.5);
    EXPECT_EQ(box->nativeText()->fontSize(), 32u) << "21 x 1.5 rounded up";
    EXPECT_EQ(box->nativeText()->width(), static_cast<unsigned>(width * 1.5));
}

TEST_F(MultilineInputTest, TheSendButtonWantsARealText) {
    struct Case {
        const char* name;
        std::string typed;
        bool live;
        std::uint32_t color;
    };
    // Colour and button are judged separately. Three spaces are shown in the text colour yet
    // cannot be sent, and the placeholder in any case counts as nothing typed. A lone line break
    // does make the button live, so only spaces are discounted.
    const std::vector<Case> cases = {
        {"nothing typed", "", false, MultilineInput::PLACEHOLDER_COLOR},
        {"spaces only", "   ", false, 0x131416},
        {"the placeholder", "MESSAGE", false, MultilineInput::PLACEHOLDER_COLOR},
        {"the placeholder in another case", "Message", false, MultilineInput::PLACEHOLDER_COLOR},
        {"a line break only", "\n", true, 0x131416},
        {"a word", "Hello", true, 0x131416},
        {"a word between spaces", "  hi  ", true, 0x131416},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the placeholder again, not from the text of the case before.
        box->reset();
        write(c.typed);
        EXPECT_EQ(box->sendEnabled(), c.live);
        // Off, the button shows its grey look at full alpha, so that SEND stays readable.
        auto button = platform::findChild(*box, "submit_btn");
        EXPECT_EQ(button->alpha(), 1);
        EXPECT_EQ(button->touchable(), c.live);
        ASSERT_NE(ButtonLook::offLookOf(*button), nullptr);
        EXPECT_EQ(ButtonLook::offLookOf(*button)->visible(), !c.live);
        EXPECT_EQ(shownColor(), c.color);
    }
}

TEST_F(MultilineInputTest, ThePlaceholderCountsAsEmpty) {
    tapBox();
    EXPECT_TRUE(box->nativeText()->field().visible());
    EXPECT_FALSE(box->displayField()->visible());
    EXPECT_TRUE(box->nativeText()->field().hasFocus());
    EXPECT_EQ(nativeText(), "") << "the placeholder goes when the field takes the focus";
    keyboard().blur();
    EXPECT_EQ(nativeText(), "MESSAGE");
    EXPECT_EQ(shownText(), "MESSAGE");
    EXPECT_TRUE(box->displayField()->visible());
    EXPECT_FALSE(box->nativeText()->field().visible());

    // A typed "message" is shown as it was written, but the next focus still treats it as the
    // placeholder and clears it.
    write("message");
    EXPECT_EQ(shownText(), "message");
    tapBox();
    EXPECT_EQ(nativeText(), "") << "the placeholder in any case is cleared";
}

// The limit is 255 characters: of the 256 typed, the last is dropped and the others stay.
TEST_F(MultilineInputTest, TheFieldRefusesThe256thCharacter) {
    tapBox();
    keyboard().type(std::string(256, 'a'));
    EXPECT_EQ(nativeText().size(), 255u);
}

// Each paste is one change. The third adds 30 lines and no longer fits, and the box returns to
// "one", not to "one two", the text just before it. Both fields must go back together.
TEST_F(MultilineInputTest, ATextTallerThanTheBoxGoesBackTwoChanges) {
    tapBox();
    keyboard().paste("one");
    keyboard().paste(" two");
    std::string tall;
    for (int line = 0; line < 30; ++line)
        tall += "\nline";
    keyboard().paste(tall);
    EXPECT_EQ(nativeText(), "one");
    EXPECT_EQ(shownText(), "one");
}

TEST_F(MultilineInputTest, AnswersDecideTheReportAndWhetherTheTextStays) {
    struct Case {
        const char* name;
        FakeHttpResponse response;
        const char* report;
        bool cleared;
    };
    // A send is accepted when its code is 200 and its data reads "ok" in any case. A code in the
    // body outranks the HTTP status, so 500 with code 200 passes; without one the status counts,
    // so 403 with "ok" is refused. Data that is another text or an object is refused, as are an
    // unreadable body and a failed request.
    const std::vector<Case> cases = {
        {"accepted", FakeHttpResponse::answer(200, R"({"data":"ok"})"), BMEvent::DATA_SENT, true},
        {"accepted by code", FakeHttpResponse::answer(500, R"({"code":200,"data":"OK"})"),
         BMEvent::DATA_SENT, true},
        {"accepted, no code", FakeHttpResponse::answer(200, R"({"data":"Ok"})"), BMEvent::DATA_SENT,
         true},
        {"refused by its data", FakeHttpResponse::answer(200, R"({"data":"too long"})"),
         BMEvent::SENDING_DATA_ERROR, false},
        {"data not a text", FakeHttpResponse::answer(200, R"({"code":200,"data":{"a":1}})"),
         BMEvent::SENDING_DATA_ERROR, false},
        {"refused by status", FakeHttpResponse::answer(403, R"({"data":"ok"})"),
         BMEvent::SENDING_DATA_ERROR, false},
        {"not JSON", FakeHttpResponse::answer(200, "<html>oops</html>"),
         BMEvent::SENDING_DATA_ERROR, false},
        {"a failed request", FakeHttpResponse::failure(platform::HttpErrorKind::Io, "reset"),
         BMEvent::SENDING_DATA_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        transport.clearRoutes();
        transport.on(kSend, c.response);
        box->reset();
        write("Is this print still for sale?");
        tapSend();
        // The tap reports the start at once, while the answer waits for the host to advance. That
        // leaves a moment to check that button and box are locked during the send.
        ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::SENDING_DATA}));
        EXPECT_FALSE(box->sendEnabled()) << "off while sending";
        EXPECT_FALSE(platform::findChild(*box, "input_mc")->touchable());
        host->advance(100);
        ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::SENDING_DATA, c.report}));
        // Wrapping the name in a string compares the characters and not two pointers.
        if (std::string(c.report) == BMEvent::DATA_SENT) {
            // The report carries the server's text unchanged, so "OK" and "Ok" keep their
            // capitals.
            EXPECT_EQ(reports[1].params.string("message"),
                      platform::JsonValue::parse(c.response.body)->at("data").asString());
        }
        // Only an accepted text is cleared, which also turns the button off. A refused one stays
        // and can be sent again at once.
        EXPECT_EQ(shownText(), c.cleared ? "MESSAGE" : "Is this print still for sale?");
        EXPECT_EQ(box->sendEnabled(), !c.cleared);
        EXPECT_TRUE(platform::findChild(*box, "input_mc")->touchable());
        EXPECT_FALSE(box->isSending());
    }
}

TEST_F(MultilineInputTest, TheTextTravelsUnderItsNameWithTheToken) {
    transport.on(kSend, FakeHttpResponse::answer(200, R"({"data":"ok"})"));
    box->setMessageParamName("note");
    write("Blue period");
    tapSend();
    host->advance(100);
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].method, platform::HttpMethod::Post);
    EXPECT_EQ(transport.requests()[0].url, kSend);
    const auto form = sentForm();
    EXPECT_EQ(form.find("note"), "Blue period");
    EXPECT_EQ(form.find("token"), "token-1");
    // The chosen name replaces "message", so the text does not travel twice.
    EXPECT_FALSE(form.find("message"));
}

TEST_F(MultilineInputTest, EachSendCarriesTheTokenOfTheUserSignedInNow) {
    transport.on("http://127.0.0.1/notes/", FakeHttpResponse::answer(200, R"({"data":"ok"})"));
    // The [token] mark is filled in at each send and escaped for a URL, so "second user" becomes
    // second%20user. The stored path keeps the mark, or the second send would still carry the
    // first user's token.
    box->setPath("http://127.0.0.1/notes/[token]/add");
    const std::vector<std::string> tokens = {"first-user", "second user"};
    for (const auto& token : tokens) {
        IndexLX::TOKEN = token;
        write("A note");
        tapSend();
        host->advance(100);
    }
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.requests()[0].url, "http://127.0.0.1/notes/first-user/add");
    EXPECT_EQ(transport.requests()[1].url, "http://127.0.0.1/notes/second%20user/add");
    EXPECT_FALSE(sentForm(0).find("token"));
    EXPECT_FALSE(sentForm(1).find("token")) << "the token is in the path, never beside it";
    EXPECT_EQ(box->path(), "http://127.0.0.1/notes/[token]/add");
}

TEST_F(MultilineInputTest, AnAcceptedInquiryIsLogged) {
    // The latest route answers first, once.
    transport.on(kSend, FakeHttpResponse::answer(200, R"({"data":"no"})"));
    // This route is good for one answer, so the first send is accepted and the second falls back
    // to the "no" above.
    transport.on(kSend, FakeHttpResponse::answer(200, R"({"data":"ok"})"), 1);
    box->setIsInterested(true);
    box->setWorkID(42);
    box->setWorkName("Blue Nude");
    for (int send = 0; send < 2; ++send) {
        write("Price?");
        tapSend();
        host->advance(100);
    }
    const auto& calls = services.analytics->calls();
    ASSERT_EQ(calls.size(), 1u) << "the refused second send logs nothing";
    EXPECT_EQ(calls[0].text, "inquiry");
    ASSERT_TRUE(calls[0].parameters);
    EXPECT_EQ((*calls[0].parameters)["id"].asInt(), 42);
    EXPECT_EQ((*calls[0].parameters)["name"].asString(), "Blue Nude");
}

TEST_F(MultilineInputTest, AResetLoadingAbortsTheSendSilently) {
    // The request never gets an answer, so it is still open when resetLoading() runs. The
    // cancelled count shows that it was really dropped, and the lone SENDING_DATA that no error is
    // reported for it.
    transport.on(kSend, FakeHttpResponse::hang());
    write("Hello");
    tapSend();
    box->resetLoading();
    host->advance(100);
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::SENDING_DATA}));
    EXPECT_EQ(transport.cancelledCount(), 1u);
    EXPECT_FALSE(box->isSending());
}

TEST_F(MultilineInputTest, AnOpenFieldIsReachedThroughHitInput) {
    // hitInput() takes no point and goes by where the pointer was last. (5, 5) lies outside the
    // box, which starts at (40, 200), so the field stays closed.
    host->pointerDown(5, 5);
    host->pointerUp(5, 5);
    box->hitInput();
    EXPECT_FALSE(box->nativeText()->field().visible());
    const platform::Point inside = centreOf(*platform::findChild(*box, "input_mc"));
    host->pointerDown(inside.x, inside.y);
    // Called before the release, so it is this call that opens the field and not a finished tap.
    box->hitInput();
    EXPECT_TRUE(box->nativeText()->field().visible());
    host->pointerUp(inside.x, inside.y);
}

// The desktop field draws itself over the stage, as a phone's field would.
TEST_F(MultilineInputTest, DrawsTheBoxWhileTyping) {
    // The fixture's box already has its headless field. It leaves the stage, and a new box is
    // built once the maker for desktop fields is set.
    host->stage().removeChild(*box);
    platform::Services::setTextInputMaker([this](platform::TextInputLines lines) {
        return std::make_shared<platform::TextInputDesktop>(host->stagePointer(), lines);
    });
    auto shown = build<MultilineInput>("multilineInput");
    shown->setX(40);
    shown->setY(300);
    host->stage().addChild(shown);
    shown->setInputHeight(340);
    shown->build();
    shown->init(1);
    tap(*platform::findChild(*shown, "input_mc"));
    // The keys go in through the host, since keyboard() works on the fixture's box and expects a
    // headless field.
    host->key(platform::KeyEvent::textInput("Is the blue study from 1962 still for sale?"));
    host->render();
    EXPECT_TRUE(shown->sendEnabled());
    EXPECT_TRUE(host->snapshot(std::string(EASELRY_BINARY_DIR) + "/message-box.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/message-box.png"));
    // The bounds are taken in stage coordinates, which are also those of the frame's pixels here.
    // The sample lies halfway across the button and 10 units below its top edge, and the mask
    // drops the top byte so that only the colour is compared.
    const platform::Rect button =
        platform::findChild(*shown, "submit_btn")->getBounds(host->stage());
    EXPECT_EQ(host->frame().pixel(static_cast<int>(button.x + button.width / 2),
                                  static_cast<int>(button.y + 10)) &
                  0xFFFFFF,
              0xF15B29u)
        << "the live send button";
    host->stage().removeChild(*shown);
}

}  // namespace
