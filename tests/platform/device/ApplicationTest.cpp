/*
 * Checks how an application object delivers invocations and foreground changes to its listeners.
 * Invocations are queued by the call and handed out by a later frame of the loop, in order and
 * only once someone listens. Activation changes are reported without a frame, and only when the
 * state really changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/Application.h"

using namespace platform;

namespace {

using Arguments = std::vector<std::string>;

class ApplicationTest : public DeviceTest {
protected:
    // The listener writes into the fixture, so the application must not deliver anything after the
    // test object is gone.
    void listen(Application& application) {
        application.addEventListener(Application::INVOKE, [this](Event& event) {
            received.push_back(static_cast<InvokeEvent&>(event).arguments());
        });
    }
    std::vector<Arguments> received;
};

}  // namespace

TEST_F(ApplicationTest, InvocationsWaitForTheFirstListenerAndArriveInThePump) {
    auto application = std::make_shared<Application>();
    application->invoke(Application::linkArguments("easelry://type=shareMap&id=12"));
    // An invocation without arguments still counts: it is queued and later arrives as an empty
    // list.
    application->invoke({});
    loop().frame();  // nobody listens yet: kept
    EXPECT_EQ(application->pendingInvocations(), 2u);

    listen(*application);
    EXPECT_TRUE(received.empty()) << "never from inside addEventListener";
    loop().frame();
    EXPECT_EQ(received, (std::vector<Arguments>{{"easelry://type=shareMap&id=12", "view"}, {}}));
    EXPECT_EQ(application->pendingInvocations(), 0u);
}

TEST_F(ApplicationTest, AnInvocationQueuedByAListenerWaitsForTheNextPump) {
    auto application = std::make_shared<Application>();
    application->addEventListener(Application::INVOKE, [&](Event& event) {
        auto& arguments = static_cast<InvokeEvent&>(event).arguments();
        received.push_back(arguments);
        // Only the first invocation has a single argument, so the repeated one, with two, doesn't
        // queue another. It must arrive in the second frame and not in the one that is still
        // delivering.
        if (arguments.size() == 1) application->invoke({"again", "view"});
    });
    application->invoke({"once"});
    loop().frame();
    EXPECT_EQ(received.size(), 1u);
    loop().frame();
    EXPECT_EQ(received, (std::vector<Arguments>{{"once"}, {"again", "view"}}));
}

TEST_F(ApplicationTest, InvocationsSurviveAFrameLoopReset) {
    auto application = std::make_shared<Application>();
    application->invoke({"before"});
    // The reset comes while an invocation is waiting, so the queue can't live only in the loop's
    // scheduled work. The later call must also get delivery going again, with the older invocation
    // first.
    loop().reset();
    application->invoke({"after"});
    listen(*application);
    loop().frame();
    EXPECT_EQ(received, (std::vector<Arguments>{{"before"}, {"after"}}));
}

TEST_F(ApplicationTest, ForegroundReportsComeOnlyOnAChange) {
    auto application = std::make_shared<Application>();
    std::vector<std::string> reports;
    for (const char* type : {Application::ACTIVATE, Application::DEACTIVATE})
        application->addEventListener(type, [&](Event& event) { reports.push_back(event.type()); });

    // No report is expected from this call, nor from the second deactivation, so four calls give
    // two reports.
    application->activate();  // active from the start
    application->deactivate();
    application->deactivate();
    application->activate();

    EXPECT_EQ(reports, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_TRUE(application->isActive());
}

TEST_F(ApplicationTest, VersionAndBackgroundRequest) {
    EXPECT_EQ(Application().installedVersion(), "1.0.17");
    // An empty version falls back to the default, just like no version.
    EXPECT_EQ(Application("").installedVersion(), "1.0.17");
    Application application("2.0.1");
    EXPECT_EQ(application.installedVersion(), "2.0.1");
    application.setBackground(Application::Background::KeepRunning);
    EXPECT_EQ(application.background(), Application::Background::KeepRunning);
    // An empty link gives no arguments at all, not even the "view" that follows a real link.
    EXPECT_EQ(Application::linkArguments(""), Arguments{});
}
