/*
 * Drives the account page as a user would: it brings the page on screen against a demo server or a
 * fake transport, then taps, types and runs the virtual clock. openAccount has to come first,
 * because page() dereferences the controller's register page. The HTTP client is one shared
 * instance, so set-up and tear-down both reset it. Requests to the demo's control paths use an
 * httplib client of their own, so they bypass that instance and the fake transport.
 */
#include "tests/main/AccountFixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "main/ConfigDocument.h"
#include "main/lx/PageId.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "tests/main/SharedDemoServer.h"

namespace accounttest {

namespace {

constexpr const char* kFakeServer = "http://account.test/api";

// If the file cannot be opened the result is an empty string, because the streams set a fail bit
// instead of throwing.
std::string shippedConfig() {
    std::ifstream in(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

demo::DemoServer& AccountFixture::demoServer() {
    return demotest::sharedDemoServer();
}

void AccountFixture::SetUp() {
    ShellFixture::SetUp();
    platform::HttpClient::instance().reset();
}

void AccountFixture::TearDown() {
    // The shared client was given a pointer to the fixture's own fake member, so it has to let go
    // of it before the fixture is destroyed.
    platform::HttpClient::instance().setTransport(nullptr);
    platform::HttpClient::instance().reset();
    ShellFixture::TearDown();
}

std::string AccountFixture::server() const {
    if (peer_ == Peer::Fake) return kFakeServer;
    return demoServer().baseUrl() + "/api";
}

void AccountFixture::openAccount(Peer peer, double width, double height) {
    // Has to be set before server() is called below, which picks its address by this member.
    peer_ = peer;
    if (peer == Peer::Demo) {
        platform::HttpClient::instance().setTransport(nullptr);
        httplib::Client control("127.0.0.1", demoServer().port());
        // The server is shared by the tests of the process, so each opening asks it to reset; a
        // test injects its faults after this.
        control.Post("/__demo/reset");
    } else {
        platform::HttpClient::instance().setTransport(&fake);
    }
    const std::string config = shippedConfig();
    writeConfig(config);
    controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
    ASSERT_TRUE(controller_);
    host.stage().addChild(controller_);
    std::string error;
    prepared = ConfigDocument::prepare(config, server(), &error);
    ASSERT_TRUE(prepared) << error;
    controller_->initConfig(prepared->root());
    controller_->resizeMe(width, height);
    show(PageId::HOME);
    controller_->listClick(nullptr, "log-in");
    settle();
    ASSERT_EQ(controller_->hscroll(), PageId::REGISTER);
}

void AccountFixture::restartApp() {
    if (controller_) host.stage().removeChild(*controller_);
    controller_.reset();
    // The token is static and would outlive the controller, whereas a new run has to start without
    // one.
    IndexLX::TOKEN.clear();
    // With the demo peer this posts the reset again, so whatever a test expects to survive a
    // restart has to be kept on the app's side.
    openAccount(peer_);
}

void AccountFixture::tapButton(const std::string& name) {
    auto found = page().button(name);
    ASSERT_TRUE(found) << name;
    ASSERT_TRUE(found->visible()) << name << " is not on screen";
    // Bounds are taken relative to the stage and the click goes to their middle: a box at x 100
    // with width 80 is clicked at x 140.
    const platform::Rect box = found->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
}

void AccountFixture::tap(const platform::DisplayObject& part) {
    const platform::Rect box = part.getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
}

void AccountFixture::tapHolder(int field) {
    auto holder = page().holder(field);
    ASSERT_TRUE(holder);
    const platform::Rect box = holder->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
}

void AccountFixture::typeInto(int field, const std::string& text) {
    tapHolder(field);
    auto* input = page().nativeInput(field);
    ASSERT_TRUE(input);
    // A cast to a reference throws std::bad_cast if the field is of another kind, which ends the
    // test here.
    auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(input->field());
    ASSERT_TRUE(input->field().visible()) << "the field opened";
    keyboard.type(text);
    keyboard.blur();
}

// The condition runs before each frame and once more at the end, so it must bear being repeated.
// The default of 2000 frames allows 2000 * 16 = 32,000 ms of virtual time; with 0 frames this is a
// single check.
bool AccountFixture::waitFor(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
        host.advance(16);
    }
    return done();
}

// Returns true without tapping when the questionnaire already shows, so it can be called again
// once the flow has been passed.
bool AccountFixture::passIntroFlow() {
    auto inPhase = [this](const char* phase) { return page().phase() == phase; };
    if (!waitFor([&] {
            return inPhase(RegisterSteps::FLOW_PHASE) || inPhase(RegisterSteps::QUIZ_PHASE);
        }))
        return false;
    if (inPhase(RegisterSteps::FLOW_PHASE)) {
        auto flow = page().flow();
        // Parts are found at any depth: the pop-ups keep their buttons in their window.
        std::function<std::shared_ptr<platform::DisplayObject>(const platform::DisplayObject&,
                                                               const std::string&)>
            find = [&find](const platform::DisplayObject& holder, const std::string& name) {
                // A direct child wins; otherwise the search goes depth first and keeps the first
                // match.
                if (auto direct = platform::findChild(holder, name)) return direct;
                std::shared_ptr<platform::DisplayObject> found;
                if (const auto* box = dynamic_cast<const platform::Container*>(&holder))
                    for (const auto& child : box->children())
                        if (!found) found = find(*child, name);
                return found;
            };
        // A part that is not found is skipped without a failure; a flow that got stuck shows up as
        // false from the final wait.
        auto press = [&](const platform::DisplayObject& holder, const char* name) {
            if (auto part = find(holder, name)) tap(*part);
        };
        host.advance(600);
        press(*flow->greeting(), "start_btn");
        host.advance(600);
        press(*flow->explanation(), "close_btn");
        for (const auto& phone : flow->phones()) {
            host.advance(900);
            press(*flow->popup(), "close_btn");
            host.advance(400);
            press(*phone, "next_btn");
        }
        host.advance(600);
        press(*flow->avatarPage(), "next_btn");
    }
    return waitFor([&] { return inPhase(RegisterSteps::QUIZ_PHASE); });
}

void AccountFixture::logIn(const std::string& email, const std::string& password) {
    // The same button name serves twice: on another form it switches to the log-in form, and there
    // it submits. Without this check a call made on the log-in form would submit before anything
    // is typed.
    if (page().phase() != RegisterSteps::LOGIN_PHASE) {
        tapButton("login_btn");
        settle();
    }
    typeInto(0, email);
    typeInto(1, password);
    tapButton("login_btn");
}

void AccountFixture::inject(const std::string& json) {
    httplib::Client control("127.0.0.1", demoServer().port());
    auto answer = control.Post("/__demo/inject", json, "application/json");
    // The answer is null when the connection fails, so it is tested before its status is read.
    ASSERT_TRUE(answer && answer->status == 200) << json;
}

std::string AccountFixture::demoLog() {
    httplib::Client control("127.0.0.1", demoServer().port());
    auto answer = control.Get("/__demo/log");
    return answer ? answer->body : std::string();
}

std::string AccountFixture::demoState(int user) {
    httplib::Client control("127.0.0.1", demoServer().port());
    auto answer = control.Get("/__demo/state?user=" + std::to_string(user));
    return answer ? answer->body : std::string();
}

}  // namespace accounttest
