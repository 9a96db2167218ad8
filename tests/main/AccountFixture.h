#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/lx/RegisterSteps.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/main/ShellFixture.h"

namespace demo {
class DemoServer;
}

namespace accounttest {

// The controller with the shipped configuration and the account page on screen, talking either
// to the demo server over 127.0.0.1 (real sockets, virtual clock) or to a fake transport.
class AccountFixture : public shelltest::ShellFixture {
protected:
    enum class Peer { Demo, Fake };

    void SetUp() override;
    void TearDown() override;

    // The process-wide demo server, started on first use.
    static demo::DemoServer& demoServer();
    // "http://127.0.0.1:PORT/api" for the demo, "http://account.test/api" for the fake.
    std::string server() const;

    // Builds the controller against the peer and opens the account page from the menu.
    void openAccount(Peer peer = Peer::Demo, double width = 640, double height = 1136);
    // A second run of the app in the same storage: a new controller.
    void restartApp();
    RegisterSteps& page() { return *controller().registerPage(); }

    // The user's side.
    void tapButton(const std::string& name);
    void typeInto(int field, const std::string& text);
    void tapHolder(int field);
    // A tap at the middle of a part on the stage.
    void tap(const platform::DisplayObject& part);
    // Frames on the virtual clock (16 ms each) while the server answers on the real one.
    bool waitFor(const std::function<bool()>& done, int frames = 2000);
    void logIn(const std::string& email, const std::string& password);
    // After a first sign-in: taps through the introduction flow (greeting, pop-ups, phone
    // pages, avatar page without a photo) until the questionnaire shows.
    bool passIntroFlow();

    // The demo's control interface.
    void inject(const std::string& json);
    std::string demoLog();
    std::string demoState(int user);

    Peer peer_ = Peer::Demo;
    platform::FakeHttpTransport fake;
};

}  // namespace accounttest
