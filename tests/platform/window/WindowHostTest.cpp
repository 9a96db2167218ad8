#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestScene.h"

using namespace platform;

namespace {

// Without a display to talk to, SDL's probing of every video driver is all a run would test.
bool displayNamed() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The name of the object a pointer-down reached, or "stage".
void listenForTarget(Stage& stage, std::string& into) {
    stage.addEventListener(PointerEvent::DOWN, [&into, &stage](Event& event) {
        auto* target = static_cast<DisplayObject*>(event.target());
        into = target == &stage ? "stage" : target->name();
    });
}

void pushButton(Uint32 type, Uint32 windowId, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Holds SDL's video open for the whole program: SDL unloads the X libraries when the last user
// quits, and allocations those libraries keep for the process would then be reported as leaks
// of an unknown module instead of matching the X library suppressions.
class KeepVideoLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        if (displayNamed()) SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
};

[[maybe_unused]] ::testing::Environment* const keepVideo =
    ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);

struct WindowCase {
    const char* name;
    int stageWidth;
    int stageHeight;
    double scale;  // 0: fit the monitor
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowAgainstHeadless : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        // SDL's own renderer: the comparison is about our pixels, not a GPU driver's, and the
        // GL drivers of a virtual display keep allocations past exit that the leak check flags.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    void TearDown() override { FrameLoop::instance().reset(); }
};

TEST_P(WindowAgainstHeadless, SamePixelsAndSameClickTarget) {
    const WindowCase& c = GetParam();
    if (!displayNamed()) GTEST_SKIP() << "no display named in the environment";
    WindowHost window(c.stageWidth, c.stageHeight, "Easelry window test", c.scale);
    if (!window.isOpen()) GTEST_SKIP() << "no display: " << window.error();
    window.stage().addChild(testsupport::buildTestScene());
    ASSERT_TRUE(window.render());
    EXPECT_FALSE(window.render());  // nothing changed since

    FrameSurface readBack(window.windowPixelWidth(), window.windowPixelHeight());
    ASSERT_TRUE(window.readPixels(readBack));

    HeadlessHost headless(c.stageWidth, c.stageHeight, window.displayScale());
    headless.stage().addChild(testsupport::buildTestScene());
    const FrameSurface& expected = headless.frame();
    ASSERT_EQ(expected.width(), readBack.width());
    ASSERT_EQ(expected.height(), readBack.height());
    auto difference = testsupport::compareSurfaces(readBack.surface(), expected.surface(), 1);
    EXPECT_EQ(difference.pixelsOverTolerance, 0)
        << "largest " << difference.largestChannelDifference << " first at " << difference.firstX
        << "," << difference.firstY;

    // A click on the masked stripes, the badge and empty background, in both hosts.
    std::string windowTarget, headlessTarget;
    listenForTarget(window.stage(), windowTarget);
    listenForTarget(headless.stage(), headlessTarget);
    Uint32 windowId = window.windowId();
    window.runOnce();  // the window's own start-up events first
    for (Point point : {Point{210, 170}, Point{270, 200}, Point{300, 100}, Point{30, 30}}) {
        windowTarget.clear();
        headlessTarget.clear();
        int x = static_cast<int>(point.x * window.displayScale());
        int y = static_cast<int>(point.y * window.displayScale());
        pushButton(SDL_MOUSEBUTTONDOWN, windowId, x, y);
        pushButton(SDL_MOUSEBUTTONUP, windowId, x, y);
        window.runOnce();
        Point stagePoint = window.windowToStage(x, y);
        headless.click(stagePoint.x, stagePoint.y);
        EXPECT_FALSE(windowTarget.empty()) << point.x << "," << point.y;
        EXPECT_EQ(windowTarget, headlessTarget) << point.x << "," << point.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowAgainstHeadless,
                         ::testing::Values(WindowCase{"one_to_one", testsupport::kSceneWidth,
                                                      testsupport::kSceneHeight, 1},
                                           WindowCase{"phone_fitted", 640, 1136, 0}),
                         testsupport::CaseName{});

}  // namespace
