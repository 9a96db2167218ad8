/*
 * Pins down how events reach listeners: in order of registration, up a chain of parents when they
 * bubble, and under changes made while an event is being delivered. The listeners append to local
 * lists, which are then compared with the expected order of calls. A small node type supplies the
 * parent link that bubbling follows.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::Event;
using platform::EventDispatcher;
using platform::ListenerId;

namespace {

// The parent is a plain pointer that owns nothing, so the parent must outlive any dispatch from
// its child. Null ends the bubbling.
class Node : public EventDispatcher {
public:
    Node* parent = nullptr;

protected:
    EventDispatcher* bubbleParent() const override { return parent; }
};

}  // namespace

TEST(EventDispatcher, CallsListenersInRegistrationOrder) {
    Node node;
    std::vector<int> calls;
    node.addEventListener("tap", [&](Event&) { calls.push_back(1); });
    node.addEventListener("tap", [&](Event&) { calls.push_back(2); });
    // Registered under another type, so a 9 in the list would mean that types are mixed up.
    node.addEventListener("other", [&](Event&) { calls.push_back(9); });
    node.dispatchEvent("tap");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// A removal counts at once, even for a listener whose turn was still to come, while an added
// listener waits for the next dispatch. With listeners 1 and 2, adding 3 during the first event
// gives {1, 2} and then {1, 2, 3}.
TEST(EventDispatcher, ChangesDuringDispatchFollowTheSnapshot) {
    struct Case {
        const char* name;
        // What the first listener does to the list while the event is being delivered.
        std::function<void(Node&, ListenerId second)> act;
        std::vector<int> firstDispatch;
        std::vector<int> secondDispatch;
    };
    // Declared before the table because the listener added in one of its cases keeps a reference
    // to it.
    std::vector<int> calls;
    const std::vector<Case> cases = {
        {"nothing", [](Node&, ListenerId) {}, {1, 2}, {1, 2}},
        {"removes the next listener",
         [](Node& n, ListenerId second) { n.removeEventListener("tap", second); },
         {1},
         {1}},
        {"adds a listener",
         [&calls](Node& n, ListenerId) {
             n.addEventListener("tap", [&calls](Event&) { calls.push_back(3); });
         },
         {1, 2},
         {1, 2, 3}},
        {"removes every listener",
         [](Node& n, ListenerId) { n.removeAllEventListeners("tap"); },
         {1},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node node;
        calls.clear();
        // The first listener captures this by reference, since the id is known only after the
        // second one is registered; it is filled in before the first dispatch.
        ListenerId second = 0;
        // Limits the change to the first dispatch, so the second one shows its lasting effect.
        bool acted = false;
        node.addEventListener("tap", [&](Event&) {
            calls.push_back(1);
            if (!acted) {
                acted = true;
                c.act(node, second);
            }
        });
        second = node.addEventListener("tap", [&](Event&) { calls.push_back(2); });
        node.dispatchEvent("tap");
        EXPECT_EQ(calls, c.firstDispatch);
        calls.clear();
        node.dispatchEvent("tap");
        EXPECT_EQ(calls, c.secondDispatch);
    }
}

TEST(EventDispatcher, ListenerMayReleaseTheSender) {
    auto sender = std::make_shared<Node>();
    std::weak_ptr<Node> watch = sender;
    int later = 0;
    // Capturing the shared pointer by reference matters: a copy inside the listener would make the
    // sender own itself, and the weak pointer would never expire.
    sender->addEventListener("done", [&](Event& e) {
        sender.reset();  // the last outside owner lets go
        EXPECT_FALSE(watch.expired()) << "dispatch keeps the sender alive";
        EXPECT_EQ(e.target(), e.currentTarget());
    });
    sender->addEventListener("done", [&](Event&) { ++later; });
    sender->dispatchEvent("done");
    EXPECT_TRUE(watch.expired());
    // The remaining listener still ran after the last outside owner had let go.
    EXPECT_EQ(later, 1);
}

TEST(EventDispatcher, BubblingVisitsEachParentUntilStopped) {
    Node root, middle, leaf;
    middle.parent = &root;
    leaf.parent = &middle;
    std::vector<std::string> seen;
    auto record = [&](const char* name) {
        // The name is captured by value because the returned listener outlives the call that made
        // it.
        return [&seen, name](Event& e) {
            seen.push_back(name);
            EXPECT_NE(e.target(), nullptr);
        };
    };
    leaf.addEventListener("down", record("leaf"));
    middle.addEventListener("down", record("middle"));
    root.addEventListener("down", record("root"));

    leaf.dispatchEvent(Event("down", true));
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "middle", "root"}));

    seen.clear();
    leaf.dispatchEvent(Event("down", false));
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf"}));

    seen.clear();
    // Added after the recording listener on the same node, so "middle" is still noted; what stops
    // is the step up to the root.
    middle.addEventListener("down", [](Event& e) { e.stopPropagation(); });
    leaf.dispatchEvent(Event("down", true));
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "middle"}));
}

TEST(EventDispatcher, HasListenerReflectsAddAndRemove) {
    Node node;
    EXPECT_FALSE(node.hasEventListener("x"));
    auto id = node.addEventListener("x", [](Event&) {});
    EXPECT_TRUE(node.hasEventListener("x"));
    node.removeEventListener("x", id);
    EXPECT_FALSE(node.hasEventListener("x"));
    node.removeEventListener("x", id);  // twice is harmless
}
