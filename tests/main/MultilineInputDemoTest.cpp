/*
 * Sends texts from the message box to a demo server running as its own process, so the form, the
 * token and the server's answer are checked together. A login over HTTP fetches the token into the
 * static IndexLX::TOKEN, the box is built, typed into and submitted, and frames run until it
 * reports the outcome. One test sends as a signed-in user, the other as a guest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "main/lx/IndexLX.h"
#include "main/lx/MultilineInput.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignChild.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpLoader.h"
#include "tests/main/DemoServerProcess.h"
#include "tests/main/ToolkitWidgetsFixture.h"

namespace {

class MultilineInputDemoTest : public ToolkitWidgetsFixture {
protected:
    // Services and transport are set back after the base set-up, so no fake transport stands
    // between the box and the server. A port of 0 stops the test before a request is made.
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        platform::Services::reset();
        platform::HttpClient::instance().setTransport(nullptr);
        ASSERT_GT(server.port(), 0) << "the demo server did not start";
    }
    // The token is static and would otherwise sign in the guest of a later test.
    void TearDown() override {
        IndexLX::TOKEN.clear();
        platform::HttpClient::instance().reset();
        ToolkitWidgetsFixture::TearDown();
    }

    // Runs frames until the condition holds; each waits for the answer out (the host settles).
    template <typename Done>
    void runUntil(Done done) {
        // The condition is checked before each frame, so one that already holds costs no time.
        // After 3000 frames of 16 ms, 48 seconds of host time, the loop gives up without failing;
        // the caller's next assertion has to notice.
        for (int frame = 0; frame < 3000 && !done(); ++frame) {
            host->advance(16);
        }
    }

    // Either handler ends the wait. After an error the body stays empty, and an answer that cannot
    // be parsed gives an empty token, which the caller must check.
    std::string login() {
        auto loader = platform::HttpLoader::create();
        platform::HttpRequest request;
        request.url = server.url("/login/");
        request.method = platform::HttpMethod::Post;
        request.variables.set("email", "ann@example.org");
        request.variables.set("password", "gallery42");
        std::string body;
        bool ended = false;
        loader->onComplete([&](const platform::HttpCompleteEvent& event) {
            body = event.text();
            ended = true;
        });
        loader->onError([&](const platform::HttpErrorEvent&) { ended = true; });
        loader->load(request);
        runUntil([&] { return ended; });
        auto answer = platform::JsonValue::parse(body);
        return answer ? (*answer)["token"].asString() : std::string();
    }

    shelltest::DemoServerProcess server;
};

TEST_F(MultilineInputDemoTest, TheServerTakesANoteAndAnInquiry) {
    IndexLX::TOKEN = login();
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    struct Case {
        const char* path;
        const char* variable;
    };
    for (const Case& c :
         {Case{"/artworks/501/notes/", "note"}, Case{"/artworks/502/inquiries/", "message"}}) {
        SCOPED_TRACE(c.path);
        // A report left from the first round would end the wait of the second at once.
        reports.clear();
        auto box = build<MultilineInput>("multilineInput");
        host->stage().addChild(box);
        box->setInputHeight(340);
        box->build();
        box->init(1);
        box->setPath(server.url(c.path));
        box->setMessageParamName(c.variable);
        // SENDING_DATA is left out, so the first report to arrive is already the outcome and
        // runUntil can wait for a non-empty list.
        record(*box, {BMEvent::DATA_SENT, BMEvent::SENDING_DATA_ERROR});
        tap(*platform::findChild(*box, "input_mc"));
        auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(box->nativeText()->field());
        keyboard.type("Is the smaller study still available?");
        keyboard.blur();
        tap(*platform::findChild(*box, "submit_btn"));
        runUntil([&] { return !reports.empty(); });
        ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::DATA_SENT}));
        EXPECT_EQ(box->displayField()->text(), "MESSAGE");
        host->stage().removeChild(*box);
    }
}

// Without a login the token is empty. The refused text must still be in the box, so the guest can
// send it again, whereas an accepted one gives way to MESSAGE.
TEST_F(MultilineInputDemoTest, AGuestsSendIsRefusedAndTheTextStays) {
    auto box = build<MultilineInput>("multilineInput");
    host->stage().addChild(box);
    box->setInputHeight(340);
    box->build();
    box->init(1);
    box->setPath(server.url("/artworks/501/notes/"));
    box->setMessageParamName("note");
    record(*box, {BMEvent::DATA_SENT, BMEvent::SENDING_DATA_ERROR});
    tap(*platform::findChild(*box, "input_mc"));
    auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(box->nativeText()->field());
    keyboard.type("A guest's note");
    keyboard.blur();
    tap(*platform::findChild(*box, "submit_btn"));
    runUntil([&] { return !reports.empty(); });
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::SENDING_DATA_ERROR}));
    EXPECT_EQ(box->displayField()->text(), "A guest's note");
}

}  // namespace
