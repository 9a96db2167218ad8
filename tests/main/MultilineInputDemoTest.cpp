#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
#include "tests/main/ToolkitWidgetsFixture.h"

namespace {

// The demo server as its own process on a free port of 127.0.0.1.
class DemoServerProcess {
public:
    DemoServerProcess() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(EASELRY_DEMO_SERVER, EASELRY_DEMO_SERVER, "--port", "0", "--data",
                  EASELRY_SOURCE_DIR "/demo/data", "--today", "2025-05-01",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[256];
        const std::string marker = "listening on 127.0.0.1:";
        while (stream && std::fgets(line, sizeof line, stream)) {
            const std::string text = line;
            const auto at = text.find(marker);
            if (at == std::string::npos) continue;
            port_ = std::stoi(text.substr(at + marker.size()));
            break;
        }
        stream_ = stream;
    }
    ~DemoServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stream_) std::fclose(stream_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    FILE* stream_ = nullptr;
};

class MultilineInputDemoTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        platform::Services::reset();
        platform::HttpClient::instance().setTransport(nullptr);
        ASSERT_GT(server.port(), 0) << "the demo server did not start";
    }
    void TearDown() override {
        IndexLX::TOKEN.clear();
        platform::HttpClient::instance().reset();
        ToolkitWidgetsFixture::TearDown();
    }

    // Runs frames until the condition holds; the answer comes over a real socket.
    template <typename Done>
    void runUntil(Done done) {
        for (int frame = 0; frame < 3000 && !done(); ++frame) {
            host->advance(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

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

    DemoServerProcess server;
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
        reports.clear();
        auto box = build<MultilineInput>("multilineInput");
        host->stage().addChild(box);
        box->setInputHeight(340);
        box->build();
        box->init(1);
        box->setPath(server.url(c.path));
        box->setMessageParamName(c.variable);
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
