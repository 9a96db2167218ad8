#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/FrameLoop.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenChannel.h"

namespace platform {

using TweenId = std::uint64_t;

// What the engine runs: channels of one target on one timeline.
struct TweenRequest {
    const void* key = nullptr;
    // Set for a target owned by a shared_ptr: the tween ends quietly once it expires.
    std::weak_ptr<void> guard;
    double delayMs = 0;
    double durationMs = 0;
    EaseFunction ease = Easing::linear;
    std::vector<std::unique_ptr<TweenChannel>> channels;
    // Runs after the end values are set, before onComplete.
    std::function<void()> atEnd;
    std::function<void()> onComplete;
};

// The one list of running tweens, stepped in the frame loop's Tween phase on the loop's clock.
// A reset of the loop drops the list with the loop's listeners.
class TweenEngine {
public:
    static TweenEngine& instance();

    TweenId start(TweenRequest request);
    // An empty list kills every property.
    void kill(const void* key, const std::vector<TweenProperty>& properties);
    void kill(TweenId id);
    void killAll();

    bool isTweening(const void* key);
    bool isTweening(const void* key, TweenProperty property);
    bool isActive(TweenId id);

private:
    struct Record {
        TweenId id = 0;
        const void* key = nullptr;
        std::weak_ptr<void> guard;
        bool watched = false;
        double startMs = 0;
        double durationMs = 0;
        EaseFunction ease = Easing::linear;
        std::vector<std::unique_ptr<TweenChannel>> channels;
        std::function<void()> atEnd;
        std::function<void()> onComplete;
        bool started = false;
        bool removed = false;
    };
    using RecordPointer = std::shared_ptr<Record>;

    TweenEngine() = default;

    void step();
    // Answers whether the record finished.
    bool advance(Record& record, double nowMs);
    void begin(Record& record);
    void takeOver(const Record& starter);
    void complete(const RecordPointer& record);
    void remove(const RecordPointer& record);
    void removeChannels(Record& record, const std::vector<TweenProperty>& properties);
    void syncWithLoop();

    std::vector<RecordPointer> records_;
    FrameListenerId listener_ = 0;
    TweenId nextId_ = 1;
};

}  // namespace platform
