/*
 * Checks the headless host as a stand for running scenes without a window: a virtual clock,
 * scripted input, drawing, snapshots and lookups by name path. Time moves only through the host's
 * calls, which run due tasks, timers and frames in order, so the expected times are exact. Input
 * goes in through the host and comes out as events on stage objects or as calls to key listeners.
 * The fixture clears the shared frame loop around each test, because tasks left in it would run in
 * the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Timer.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ImageCompare.h"

using namespace platform;

namespace {

// A display object that shows text, as a text field does.
class Caption : public Shape {
public:
    explicit Caption(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }

private:
    std::string text_;
};

class Headless : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::instance().reset(); }
    void TearDown() override { FrameLoop::instance().reset(); }

    std::shared_ptr<Shape> addBox(const std::string& name, double x, double y, double size) {
        auto box = std::make_shared<Shape>();
        box->setName(name);
        box->beginFill(0x336699);
        box->drawRect(0, 0, size, size);
        box->setX(x);
        box->setY(y);
        host.stage().addChild(box);
        return box;
    }

    HeadlessHost host{320, 480};
};

TEST_F(Headless, AdvanceRunsTasksAtTheirTimeAndFramesAtSixtyHertz) {
    FrameLoop& loop = FrameLoop::instance();
    std::vector<std::string> log;
    auto note = [&](const std::string& what) {
        // Hundredths of a millisecond, rounded to whole numbers, let frame times be compared as
        // text: 16.67 ms becomes 1667.
        log.push_back(what + "@" + std::to_string(std::lround(loop.nowMs() * 100)));
    };
    loop.schedule(5, [&] { note("task"); });
    loop.schedule(20, [&] {
        note("task");
        // Scheduled while the clock is already advancing, for 21 ms; it must run in the same
        // advance, ahead of the frame at 33.33.
        loop.schedule(loop.nowMs() + 1, [&] { note("chained"); });
    });
    loop.schedule(40, [&] { note("task"); });
    loop.addEnterFrame([&] { note("frame"); });
    host.advance(50);
    // Tasks and frames are merged in time order. The third frame falls exactly at the end, 50 ms,
    // and still belongs to this advance.
    EXPECT_EQ(log, (std::vector<std::string>{"task@500", "frame@1667", "task@2000", "chained@2100",
                                             "frame@3333", "task@4000", "frame@5000"}));
    EXPECT_EQ(host.nowMs(), 50);
    EXPECT_EQ(host.framesRun(), 3u);
    host.advance(10);  // ends between frames: the next frame comes at 66.67
    EXPECT_EQ(host.framesRun(), 3u);
    host.advance(6.67);
    EXPECT_EQ(host.framesRun(), 4u);
}

TEST_F(Headless, TimersTickOnTheVirtualClock) {
    auto timer = std::make_shared<Timer>(100, 3);
    int ticks = 0;
    timer->addEventListener(Timer::TIMER, [&](Event&) { ++ticks; });
    timer->start();
    // Ticks fall at 100 and 200 ms. The third comes at 300, and the repeat count of 3 then stops
    // the timer, however long the clock runs on.
    host.advance(250);
    EXPECT_EQ(ticks, 2);
    host.advance(1000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Headless, RendersOnlyFramesWithSomethingChanged) {
    auto box = addBox("box", 0, 0, 10);
    host.advance(100);  // six frames, one drawing
    EXPECT_EQ(host.framesRendered(), 1u);
    box->setX(5);
    host.step();
    EXPECT_EQ(host.framesRendered(), 2u);
    // Setting the value it already has does not mark the box as changed, so the frame runs without
    // a drawing.
    box->setX(5);
    host.step();
    EXPECT_EQ(host.framesRendered(), 2u);
}

TEST_F(Headless, ScriptedInputReachesObjectsWithTimestamps) {
    auto box = addBox("box", 100, 100, 50);
    testsupport::EventRecorder recorder;
    auto describe = [](const Event& event) {
        auto& pointer = static_cast<const PointerEvent&>(event);
        return std::to_string(std::lround(pointer.stageX())) + "," +
               std::to_string(std::lround(pointer.stageY())) + "@" +
               std::to_string(std::lround(pointer.timeMs()));
    };
    for (const char* type : {PointerEvent::DOWN, PointerEvent::MOVE, PointerEvent::UP})
        recorder.listen(*box, type, "box", describe);
    host.click(110, 110);
    // The click took 50 ms, so the drag starts at 50. Its two moves split 100 ms and the distance
    // evenly: (130,110) at 100 and (140,100) at 150, with the release at the time of the last
    // move.
    host.drag({120, 120}, {140, 100}, 100, 2);
    std::vector<std::string> details;
    for (const auto& entry : recorder.entries())
        details.push_back(entry.type + " " + entry.detail);
    EXPECT_EQ(details,
              (std::vector<std::string>{"pointer-down 110,110@0", "pointer-up 110,110@50",
                                        "pointer-down 120,120@50", "pointer-move 130,110@100",
                                        "pointer-move 140,100@150", "pointer-up 140,100@150"}));
}

TEST_F(Headless, ZoomGestureMultipliesToTheTotal) {
    host.stage().setInputMode(InputMode::Gesture);
    addBox("box", 0, 0, 320);
    double product = 1;
    std::vector<std::string> phases;
    for (const char* type :
         {GestureEvent::ZOOM_BEGIN, GestureEvent::ZOOM_UPDATE, GestureEvent::ZOOM_END}) {
        host.stage().addEventListener(type, [&](Event& event) {
            phases.push_back(event.type());
            product *= static_cast<GestureEvent&>(event).scale();
        });
    }
    // One begin, four updates and one end make six events. Each scale is relative to the event
    // before, so the factors multiplied give the total of 2.
    host.zoom(100, 100, 2, 100, 4);
    EXPECT_NEAR(product, 2, 1e-9);
    EXPECT_EQ(phases.front(), GestureEvent::ZOOM_BEGIN);
    EXPECT_EQ(phases.back(), GestureEvent::ZOOM_END);
    EXPECT_EQ(phases.size(), 6u);
}

TEST_F(Headless, SceneQueriesByNamePath) {
    auto root = std::make_shared<Container>();
    root->setName("root");
    auto page = std::make_shared<Clip>();
    page->setName("page_mc");
    page->setX(20);
    page->setAlpha(0.5);
    auto title = std::make_shared<Caption>("Opening tonight");
    title->setName("title_txt");
    title->beginFill(0);
    title->drawRect(0, 0, 100, 20);
    // The frame places the title.
    ChildState placed;
    placed.name = "title_txt";
    placed.y = 30;
    placed.alpha = 0.5;
    ClipFrame first{{placed}};
    // The second frame places no child, so going to it takes the title off the display list.
    page->setTimeline({title}, {first, ClipFrame{}}, {});
    root->addChild(page);
    host.stage().addChild(root);

    EXPECT_EQ(host.find("root/page_mc/title_txt"), title.get());
    // A first segment naming no child of the stage stands for the stage itself.
    EXPECT_EQ(host.find("stage/root/page_mc/title_txt"), title.get());
    // Here page_mc names no child of the stage, so it stands for the stage, which has no title_txt
    // of its own. A path cannot skip the root.
    EXPECT_EQ(host.find("page_mc/title_txt"), nullptr);
    EXPECT_EQ(host.find("root/page_mc/nothing"), nullptr);
    // Bounds are in stage coordinates: x 20 comes from the page and y 30 from the frame's
    // placement.
    EXPECT_EQ(host.boundsOf("root/page_mc/title_txt"), (Rect{20, 30, 100, 20}));
    EXPECT_EQ(host.textOf("root/page_mc/title_txt"), "Opening tonight");
    EXPECT_EQ(host.textOf("root/page_mc"), "");
    // Alpha multiplies down the path: 0.5 from the page times 0.5 from the placed title.
    EXPECT_EQ(host.alphaOf("root/page_mc/title_txt"), 0.25);
    EXPECT_EQ(host.currentFrameOf("root/page_mc"), 1);
    // An object without frames gives no value, which differs from being on frame 1.
    EXPECT_EQ(host.currentFrameOf("root/page_mc/title_txt"), std::nullopt);
    EXPECT_TRUE(host.isVisible("root/page_mc/title_txt"));
    page->setVisible(false);
    // Hiding the page hides the title too, though the title's own flag is unchanged.
    EXPECT_FALSE(host.isVisible("root/page_mc/title_txt"));
    page->setVisible(true);
    page->gotoAndStop(2);  // the title leaves the display list
    EXPECT_EQ(host.find("root/page_mc/title_txt"), nullptr);
    EXPECT_FALSE(host.isVisible("root/page_mc/title_txt"));
}

TEST_F(Headless, SnapshotWritesThePictureAtThePixelScale) {
    HeadlessHost doubled(40, 30, 2);
    auto box = std::make_shared<Shape>();
    box->beginFill(0xFF0000);
    box->drawRect(0, 0, 10, 10);
    doubled.stage().addChild(box);
    std::string path = (std::filesystem::temp_directory_path() / "easelry-headless-snapshot.png");
    ASSERT_TRUE(doubled.snapshot(path));
    cairo_surface_t* loaded = testsupport::loadPng(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(loaded), 80);
    EXPECT_EQ(cairo_image_surface_get_height(loaded), 60);
    cairo_surface_destroy(loaded);
    // At scale 2 the 10-unit box covers pixels 0 to 19, so 19 is its last red column and 20 is
    // already white background.
    EXPECT_EQ(doubled.frame().pixel(19, 19), 0xFFFF0000u);
    EXPECT_EQ(doubled.frame().pixel(20, 19), 0xFFFFFFFFu);
    std::filesystem::remove(path);
    EXPECT_FALSE(doubled.snapshot("/nonexistent-folder/x.png"));
}

TEST_F(Headless, KeyListenersHearKeysOverlaysDecline) {
    std::vector<std::string> typed;
    host.addKeyListener(KeyEvent::TEXT_INPUT,
                        [&](const KeyEvent& event) { typed.push_back(event.text()); });
    host.key(KeyEvent::textInput("é"));
    // This overlay's key handler returns true, which keeps the key from the host's listeners until
    // the overlay is removed; that is why "x" is missing below.
    OverlayId input = host.addOverlay({nullptr, nullptr, [](const KeyEvent&) { return true; }});
    host.key(KeyEvent::textInput("x"));
    host.removeOverlay(input);
    host.key(KeyEvent::textInput("y"));
    EXPECT_EQ(typed, (std::vector<std::string>{"é", "y"}));
}

}  // namespace
