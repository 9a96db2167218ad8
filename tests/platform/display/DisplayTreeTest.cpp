/*
 * Builds small display trees and checks what child-list edits, stage membership and event dispatch
 * do to them. The ordering checks are a table: a lambda edits a container holding four shapes, and
 * the resulting child list is read back as one string of names. The event checks attach listeners
 * first, then change the tree or feed a pointer to the stage, and compare the recorded
 * "label:event" strings with the expected sequence. Parent and stage links are checked beside the
 * lists, because an edit has to keep both in step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventRecorder.h"

using namespace platform;

namespace {

// The shape has a name but no drawing, which is enough for tree checks; a test that needs it to be
// hit by a pointer has to draw on it first.
std::shared_ptr<Shape> named(const std::string& name) {
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    return shape;
}

// Joins the child names from index 0, the bottom of the stack, upwards. Names of one letter keep
// the result unambiguous, and an empty container gives an empty string.
std::string order(const Container& container) {
    std::string names;
    for (const auto& child : container.children())
        names += child->name();
    return names;
}

struct StackingCase {
    const char* name;
    // Runs after the four shapes have been added, so s[0] is "a" at index 0 and s[3] is "d" at
    // index 3. The vector lets a case refer to a child without searching for it.
    std::function<void(Container&, std::vector<std::shared_ptr<Shape>>&)> act;
    const char* expected;
};

// gtest finds this by argument-dependent lookup when it prints a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const StackingCase& c, std::ostream* os) {
    *os << c.name;
}

class Stacking : public ::testing::TestWithParam<StackingCase> {};

TEST_P(Stacking, LeavesChildrenInOrder) {
    auto container = std::make_shared<Container>();
    // The vector keeps its own reference to the shapes, so one that a case removes stays alive
    // until the end of the test.
    std::vector<std::shared_ptr<Shape>> shapes{named("a"), named("b"), named("c"), named("d")};
    for (auto& shape : shapes)
        container->addChild(shape);
    GetParam().act(*container, shapes);
    EXPECT_EQ(order(*container), GetParam().expected);
    // A child list in the right order is not enough: an edit that moved a child but left its
    // parent link cleared or stale would be caught here.
    for (const auto& child : container->children())
        EXPECT_EQ(child->parent(), container.get());
}

// Moving an existing child takes it out before the index is applied: "d" to index 1 goes abcd,
// abc, adbc. The range in removeChildren is half-open, so (1, 3) drops "b" and "c" and leaves
// "ad". An index past the end is clamped: "b" to 50 goes abcd, acd, acdb.
INSTANTIATE_TEST_SUITE_P(
    Operations, Stacking,
    ::testing::Values(
        StackingCase{"re-adding raises to the top", [](Container& c, auto& s) { c.addChild(s[0]); },
                     "bcda"},
        StackingCase{"addChildAt an existing child moves it",
                     [](Container& c, auto& s) { c.addChildAt(s[3], 1); }, "adbc"},
        StackingCase{"addChildAt past the end appends",
                     [](Container& c, auto&) { c.addChildAt(named("e"), 99); }, "abcde"},
        StackingCase{"addChildAt zero puts at the bottom",
                     [](Container& c, auto&) { c.addChildAt(named("e"), 0); }, "eabcd"},
        StackingCase{"removeChildAt", [](Container& c, auto&) { c.removeChildAt(1); }, "acd"},
        StackingCase{"removeChildAt out of range does nothing",
                     [](Container& c, auto&) { c.removeChildAt(4); }, "abcd"},
        StackingCase{"removeChild of a stranger does nothing",
                     [](Container& c, auto&) { c.removeChild(*named("x")); }, "abcd"},
        StackingCase{"removeChildren range", [](Container& c, auto&) { c.removeChildren(1, 3); },
                     "ad"},
        StackingCase{"removeChildren all", [](Container& c, auto&) { c.removeChildren(); }, ""},
        StackingCase{"setChildIndex to the top",
                     [](Container& c, auto& s) { c.setChildIndex(*s[0], 3); }, "bcda"},
        StackingCase{"setChildIndex down", [](Container& c, auto& s) { c.setChildIndex(*s[3], 0); },
                     "dabc"},
        StackingCase{"setChildIndex clamps",
                     [](Container& c, auto& s) { c.setChildIndex(*s[1], 50); }, "acdb"},
        StackingCase{"swapChildren", [](Container& c, auto& s) { c.swapChildren(*s[0], *s[3]); },
                     "dbca"},
        StackingCase{"adding to another container takes the child away",
                     [](Container& c, auto& s) {
                         // The second container dies when the lambda returns, so the new parent of
                         // "c" has to be checked in here rather than in the test body.
                         auto other = std::make_shared<Container>();
                         // Nothing removes "c" from the first container explicitly; addChild has
                         // to detach it from its old parent, or it would sit in two lists at once.
                         other->addChild(s[2]);
                         EXPECT_EQ(s[2]->parent(), other.get());
                     },
                     "abd"}),
    testsupport::CaseName{});

// The tree is root holding "first" and inner, with leaf inside inner. Index and name lookups see
// direct children, while contains searches at any depth and counts the container itself.
TEST(ContainerQueries, IndexNameAndContains) {
    auto root = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    auto leaf = named("leaf");
    inner->setName("inner");
    root->addChild(named("first"));
    root->addChild(inner);
    inner->addChild(leaf);

    EXPECT_EQ(root->numChildren(), 2u);
    // "first" was added earlier and holds index 0.
    EXPECT_EQ(root->getChildIndex(*inner), 1);
    EXPECT_EQ(root->getChildIndex(*leaf), -1);  // a grandchild is not a child
    EXPECT_EQ(root->childByName("inner"), inner);
    EXPECT_EQ(root->childByName("leaf"), nullptr);
    EXPECT_EQ(root->childAt(5), nullptr);
    EXPECT_TRUE(root->contains(*leaf));
    EXPECT_TRUE(root->contains(*root));
    EXPECT_FALSE(inner->contains(*root));
}

// Accepting either call would close a loop in the tree, and a walk up the parents or down the
// children would then not end. The refusal is silent: no exception, and no link changed on either
// side.
TEST(ContainerQueries, RefusesToHoldItsOwnAncestor) {
    auto root = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    root->addChild(inner);
    inner->addChild(root);
    inner->addChild(inner);
    EXPECT_EQ(inner->numChildren(), 0u);
    EXPECT_EQ(root->parent(), nullptr);
}

TEST(ContainerLifetime, ChildOutlivingItsContainerForgetsIt) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto leaf = named("leaf");
    {
        // After removeChild this scope holds the last reference, so the container is destroyed at
        // the closing brace while leaf lives on through the outer pointer.
        auto holder = std::make_shared<Container>();
        holder->addChild(leaf);
        stage->addChild(holder);
        stage->removeChild(*holder);
    }
    // The parent is handed out as a raw pointer, so it has to be cleared when the container dies;
    // otherwise it would dangle, and the later addChild would try to detach leaf from a dead
    // parent.
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
    stage->addChild(leaf);
    EXPECT_EQ(leaf->stage(), stage.get());
}

TEST(StageEvents, AddedAndRemovedReachTheWholeSubtreeParentFirst) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = std::make_shared<Container>();
    auto leaf = named("leaf");
    // The leaf is attached before the branch reaches the stage, so one addChild on the stage has
    // to report the arrival of both nodes.
    branch->addChild(leaf);
    testsupport::EventRecorder recorder;
    for (auto* node : std::initializer_list<DisplayObject*>{branch.get(), leaf.get()}) {
        std::string label = node == branch.get() ? "branch" : "leaf";
        recorder.listen(*node, DisplayObject::ADDED_TO_STAGE, label);
        recorder.listen(*node, DisplayObject::REMOVED_FROM_STAGE, label);
    }

    stage->addChild(branch);
    EXPECT_EQ(leaf->stage(), stage.get());
    stage->addChild(branch);  // a raise, not a new arrival
    stage->removeChild(*branch);
    EXPECT_EQ(leaf->stage(), nullptr);
    branch->removeChild(*leaf);  // off stage already: no report

    // Four entries for five steps that might report: the raise and the off-stage removal add
    // nothing, and within an arrival or departure the branch comes before its leaf.
    EXPECT_EQ(recorder.summary(),
              (std::vector<std::string>{"branch:added-to-stage", "leaf:added-to-stage",
                                        "branch:removed-from-stage", "leaf:removed-from-stage"}));
}

// The branch hears of the arrival first and drops its leaf while the report is still under way.
// The walk has to notice that the leaf is gone when it gets there, instead of working through a
// list fixed at the start.
TEST(StageEvents, ListenerMayDetachTheSubtreeDuringTheReport) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = std::make_shared<Container>();
    auto leaf = named("leaf");
    branch->addChild(leaf);
    int leafReports = 0;
    branch->addEventListener(DisplayObject::ADDED_TO_STAGE,
                             [&](Event&) { branch->removeChild(*leaf); });
    leaf->addEventListener(DisplayObject::ADDED_TO_STAGE, [&](Event&) { ++leafReports; });
    stage->addChild(branch);
    EXPECT_EQ(leafReports, 0);  // it left before its turn came
    EXPECT_EQ(leaf->stage(), nullptr);
}

// Pointer events bubble from the target to the stage; stopping ends the path.
struct BubbleCase {
    const char* name;
    // Compared with the labels in the path; the node that matches gets a second listener, which
    // stops the event.
    const char* stopAt;  // "" for none
    std::vector<std::string> expected;
};

void PrintTo(const BubbleCase& c, std::ostream* os) {
    *os << "stop at '" << c.stopAt << "'";
}

class Bubbling : public ::testing::TestWithParam<BubbleCase> {};

TEST_P(Bubbling, ReachesEachAncestorInOrder) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto page = std::make_shared<Container>();
    auto panel = std::make_shared<Container>();
    auto button = named("button");
    button->beginFill(0xFF0000);
    // The containers keep their default position at the origin, so the stage point (10, 10) used
    // below falls inside this square.
    button->drawRect(0, 0, 50, 50);
    stage->addChild(page);
    page->addChild(panel);
    panel->addChild(button);

    testsupport::EventRecorder recorder;
    std::vector<std::pair<std::string, DisplayObject*>> path{{"button", button.get()},
                                                             {"panel", panel.get()},
                                                             {"page", page.get()},
                                                             {"stage", stage.get()}};
    for (auto& [label, node] : path) {
        // The recorder is attached before the stopping listener on the same node, so the node that
        // stops the event still records it: stopping at "panel" gives button and panel, but not
        // page.
        recorder.listen(*node, PointerEvent::DOWN, label);
        if (label == GetParam().stopAt)
            node->addEventListener(PointerEvent::DOWN, [](Event& e) { e.stopPropagation(); });
    }
    stage->handlePointer(PointerPhase::Down, 10, 10, 5);
    EXPECT_EQ(recorder.summary(), GetParam().expected);
    // The target stays the button however far up the event has travelled; it is not replaced by
    // the node whose listener is running.
    for (const auto& entry : recorder.entries())
        EXPECT_EQ(entry.target, button.get());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Bubbling,
    ::testing::Values(BubbleCase{"NoStop",
                                 "",
                                 {"button:pointer-down", "panel:pointer-down", "page:pointer-down",
                                  "stage:pointer-down"}},
                      BubbleCase{
                          "StopAtPanel", "panel", {"button:pointer-down", "panel:pointer-down"}},
                      BubbleCase{"StopAtButton", "button", {"button:pointer-down"}}),
    testsupport::CaseName{});

// Dispatching by a plain type name on the child runs the child's own listeners and goes no
// further, so a parent that wants such an event must listen on the child itself.
TEST(Bubbling, NonPointerEventsStayOnTheTarget) {
    auto parent = std::make_shared<Container>();
    auto child = named("child");
    parent->addChild(child);
    int heardByParent = 0;
    parent->addEventListener("point-select", [&](Event&) { ++heardByParent; });
    child->dispatchEvent("point-select");
    EXPECT_EQ(heardByParent, 0);
}

}  // namespace
