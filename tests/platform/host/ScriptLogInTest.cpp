/*
 * Parses short scripts with a log-in line and runs them on a headless host, with the app's part
 * played by a hook that runs steps of its own through ScriptRunner::act. The hook's answer decides
 * the result of run(): an empty optional lets the script go on and gives 0, a problem gives 1.
 * With no hook set, the log-in step fails as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Script.h"
#include "platform/host/ScriptRunner.h"
#include "platform/time/FrameLoop.h"

namespace platform {
namespace {

// The log-in step is the app's: the runner hands it the e-mail and the password, and the app
// makes it of the runner's own steps, each on the virtual clock.
class ScriptLogIn : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::instance().reset(); }
    void TearDown() override { FrameLoop::instance().reset(); }

    // ASSERT needs a void function, so a script that does not parse is reported with EXPECT and
    // replaced by an empty one, which keeps the empty optional from being dereferenced.
    Script read(const std::string& text) {
        std::string error;
        auto script = Script::parse(text, "x.journey", error);
        EXPECT_TRUE(script) << error;
        return script ? *script : Script{};
    }

    HeadlessHost host{640, 1136};
    // Built from host, so it must stay declared after it.
    HeadlessServices services = host.installServices();
};

TEST_F(ScriptLogIn, HandsTheAccountToTheAppWhoseStepsMoveTheClock) {
    const Script script = read("wait 100\nlog-in ann@example.org gallery42\nwait 100\n");
    std::vector<std::string> seen;
    double clockAfterLogIn = 0;
    ScriptHooks hooks;
    hooks.logIn = [&](ScriptRunner& runner, const std::string& email,
                      const std::string& password) -> std::optional<std::string> {
        seen = {email, password};
        auto problem = runner.act("wait 250");
        clockAfterLogIn = host.nowMs();
        return problem;
    };
    ScriptRunner runner(host, services, script, hooks);
    const double start = host.nowMs();
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"ann@example.org", "gallery42"}));
    // 100 from the first wait and 250 from the hook's own make 350; the last wait brings it to
    // 450. The hook's step has thus finished by the time act() returns.
    EXPECT_NEAR(clockAfterLogIn - start, 350, 1);
    EXPECT_NEAR(host.nowMs() - start, 450, 1);
}

TEST_F(ScriptLogIn, AStepOfTheAppThatFailsFailsTheLogIn) {
    const Script script = read("log-in ann@example.org gallery42\nwait 100\n");
    struct Case {
        const char* name;
        const char* line;
        const char* problem;
    };
    for (const Case& row : {
             Case{"a text that does not show", "expect-text FORGOT PASSWORD?",
                  "expect-text FORGOT PASSWORD?: no visible text contains \"FORGOT PASSWORD?\""},
             Case{"a line that is no step", "press 1 2", "step:1: no step is called \"press\""},
             Case{"a relaunch", "relaunch",
                  "\"relaunch\" is not one step that can be made part of another"},
         }) {
        // Kept outside the hook, so that the exact problem text can be compared after run(), which
        // returns only a code.
        std::optional<std::string> answer;
        ScriptHooks hooks;
        hooks.logIn = [&](ScriptRunner& runner, const std::string&, const std::string&) {
            answer = runner.act(row.line);
            return answer;
        };
        ScriptRunner runner(host, services, script, hooks);
        EXPECT_EQ(runner.run(), 1) << row.name;
        EXPECT_EQ(answer, std::optional<std::string>(row.problem)) << row.name;
    }
}

TEST_F(ScriptLogIn, FailsInAProgramWithoutOne) {
    const Script script = read("log-in ann@example.org gallery42\n");
    ScriptRunner runner(host, services, script, {});
    EXPECT_EQ(runner.run(), 1);
}

}  // namespace
}  // namespace platform
