/*
 * Opens the app's main controller on a headless stage and lets it talk to a demo server, so that
 * tests can drive the exhibit page by taps and look at the result from both ends. SetUp puts the
 * server back to its start, points the configuration at it and shows the home page. Tests then
 * open an exhibit, advance frames until a condition holds, and compare what the page shows with
 * the requests the app logged and with the state the server reports.
 */
#pragma once

// The detail pages opened through the controller against the demo server: frames on the virtual
// clock, the answers over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "demo/src/DemoServer.h"
#include "main/ConfigDocument.h"
#include "main/lx/PageId.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/net/HttpClient.h"
#include "tests/main/SharedDemoServer.h"
#include "tests/main/ShellFixture.h"

namespace detaildemo {

using platform::JsonValue;

inline demo::DemoServer& demoServer() {
    return demotest::sharedDemoServer();
}

// Two HTTP paths run side by side: the app's own requests go through HttpClient and end up in
// sent, while the helpers here ask the server through client and leave no trace in sent.
class DetailDemo : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        client = std::make_unique<httplib::Client>("127.0.0.1", demoServer().port());
        // The server is shared, so changes made by an earlier test could still be in it. A failure
        // here leaves SetUp at once, and googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(client->Post("/__demo/reset"));
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(nullptr);
        // The hook captures this fixture. Only lines that begin with a request method are kept;
        // other log lines are dropped, so sentTo counts requests alone.
        platform::HttpClient::instance().setLogHook([this](const std::string& line) {
            if (line.rfind("GET ", 0) == 0 || line.rfind("POST ", 0) == 0) sent.push_back(line);
        });
        // The shipped configuration, aimed at this demo server.
        std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
        std::stringstream text;
        text << file.rdbuf();
        // The pattern stops at the next tag, so only the text inside the server element changes
        // and the rest of the shipped configuration stays as it is.
        const std::string config =
            std::regex_replace(text.str(), std::regex("<server>[^<]*</server>"),
                               "<server>" + demoServer().baseUrl() + "</server>");
        controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
        ASSERT_TRUE(controller_);
        host.stage().addChild(controller_);
        prepared = ConfigDocument::prepare(config);
        ASSERT_TRUE(prepared);
        controller_->initConfig(prepared->root());
        controller_->resizeMe(640, 1136);
        show(PageId::HOME);
    }
    void TearDown() override {
        platform::HttpClient::instance().reset();
        ShellFixture::TearDown();
    }

    // Frames until the condition holds; each first waits for the answers out (the host settles).
    bool waitFor(const std::function<bool()>& done) {
        // The limit is 1500 frames of 16 ms, or 24 seconds of virtual time, so a condition that
        // never holds ends the wait instead of hanging the test.
        for (int frame = 0; frame < 1500 && !done(); ++frame) {
            host.advance(16);
        }
        // Asked once more because the last frame may have met the condition; false means the wait
        // ran out.
        return done();
    }
    // A few frames more, for requests that should not happen.
    void idle(int frames = 40) {
        // The default of 40 frames covers 640 ms of virtual time.
        for (int frame = 0; frame < frames; ++frame) {
            host.advance(16);
        }
    }
    // Gives the token from the answer, or an empty string when the server can't be reached or the
    // body isn't JSON; the HTTP status isn't looked at.
    std::string login(const std::string& email, const std::string& password) {
        auto answer =
            client->Post("/login/", httplib::Params{{"email", email}, {"password", password}});
        if (!answer) return {};
        auto parsed = JsonValue::parse(answer->body);
        return parsed ? (*parsed)["token"].asString() : std::string();
    }
    void inject(const std::string& fault) {
        ASSERT_TRUE(client->Post("/__demo/inject", fault, "application/json"));
    }
    // A failed request or an unreadable body gives a default JsonValue rather than a test failure.
    JsonValue state(int user) {
        auto answer = client->Get("/__demo/state?user=" + std::to_string(user));
        auto parsed = answer ? JsonValue::parse(answer->body) : std::nullopt;
        return parsed ? (*parsed)["data"] : JsonValue();
    }
    bool liked(int user, int exhibit) {
        for (const auto& id : state(user)["liked_exhibits"].elements())
            if (id.asInt() == exhibit) return true;
        return false;
    }
    // The logged requests whose path starts with the prefix.
    std::vector<JsonValue> logged(const std::string& prefix) {
        std::vector<JsonValue> found;
        auto answer = client->Get("/__demo/log");
        auto parsed = answer ? JsonValue::parse(answer->body) : std::nullopt;
        if (!parsed) return found;
        // The entries may come wrapped in a data array or as the bare document; both are accepted.
        JsonValue entries = (*parsed)["data"].isArray() ? (*parsed)["data"] : *parsed;
        for (const auto& entry : entries.elements()) {
            const std::string path = entry["path"].asString();
            if (path.rfind(prefix, 0) == 0) found.push_back(entry);
        }
        return found;
    }
    ExhibitInfo& exhibit() { return *controller().exhibitInfoPage(); }
    bool shown() { return !exhibit().title_txt->text().empty() && !exhibit().loading(); }
    void openExhibit(int id) {
        exhibit().setFromPage(PageId::HOME);
        controller().goExhibitInfoByID(JsonValue(id));
        // On a timeout the assertion leaves only this helper, and the calling test goes on unless
        // it checks for the failure.
        ASSERT_TRUE(waitFor([&] { return shown(); })) << "exhibit " << id << " arrived";
        // The slide ends before the user taps.
        settle();
    }
    // Taps the middle of the part in stage coordinates: bounds at x 100 with width 40 are pressed
    // at 120. A frame passes between press and release, and another after it, so each event is
    // handled in its own frame.
    void tapPart(const platform::DisplayObject& part) {
        const platform::Rect bounds = part.getBounds(host.stage());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        host.pointerDown(x, y);
        host.advance(16);
        host.pointerUp(x, y);
        host.advance(16);
    }
    int visits() {
        int count = 0;
        for (const auto& call : services.analytics->calls())
            if (call.text == "exhibit-page-visit") ++count;
        return count;
    }

    // The requests the app started, as the HTTP log writes them ("GET url", "POST url form").
    std::size_t sentTo(const std::string& part) const {
        // The part may match anywhere in the line, form fields included, and a line counts once
        // however often it matches.
        std::size_t count = 0;
        for (const auto& line : sent)
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }

    std::unique_ptr<httplib::Client> client;
    std::vector<std::string> sent;
};

}  // namespace detaildemo
