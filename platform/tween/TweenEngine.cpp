/*
 * Runs tweens on the frame loop's clock: start appends a record, and step advances the live
 * records once per frame. A record waits for its start time, then begin takes its properties from
 * other running tweens of the key and reads its start values; it ends by completing, by a kill or
 * by losing its last channel. Setters and callbacks may start or kill tweens, so step walks a copy
 * of the list and relies on the removed flag. The calls that start, kill or query tweens sync with
 * the loop first, which is how a reset is noticed.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// NaN, infinite and negative times all become 0, so an infinite duration finishes at once.
double sanitiseMs(double ms) {
    return std::isfinite(ms) && ms > 0 ? ms : 0;
}

bool listed(const std::vector<TweenProperty>& properties, TweenProperty property) {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}
}  // namespace

TweenEngine& TweenEngine::instance() {
    static TweenEngine engine;
    return engine;
}

void TweenEngine::syncWithLoop() {
    auto& loop = FrameLoop::instance();
    // The engine is not told when the loop drops its listener, so it asks by id.
    if (listener_ != 0 && !loop.hasEnterFrame(listener_)) {
        // The loop was reset: the tweens went with its listeners.
        for (auto& record : records_)
            record->removed = true;
        records_.clear();
        listener_ = 0;
    }
    // Id 0 means not registered. Once added, the listener stays even when no tween is left.
    if (listener_ == 0) listener_ = loop.addEnterFrame([this] { step(); }, FrameLoop::Phase::Tween);
}

// Without a delay the first advance happens inside this call. With a zero duration as well,
// onComplete has run before the caller receives the id.
TweenId TweenEngine::start(TweenRequest request) {
    syncWithLoop();
    auto record = std::make_shared<Record>();
    record->id = nextId_++;
    record->key = request.key;
    record->guard = request.guard;
    // A guard that is already expired here stands for a target without a shared_ptr, not for a
    // dead one.
    record->watched = !request.guard.expired();
    record->startMs = FrameLoop::instance().nowMs() + sanitiseMs(request.delayMs);
    record->durationMs = sanitiseMs(request.durationMs);
    record->ease = request.ease ? request.ease : Easing::linear;
    record->channels = std::move(request.channels);
    record->atEnd = std::move(request.atEnd);
    record->onComplete = std::move(request.onComplete);
    records_.push_back(record);

    const TweenId id = record->id;
    if (sanitiseMs(request.delayMs) == 0) {
        // Keeps a watched target alive while its setters and callbacks run, even if one of them
        // drops the last other reference.
        std::shared_ptr<void> hold = record->guard.lock();
        if (advance(*record, record->startMs)) complete(record);
    }
    return id;
}

void TweenEngine::begin(Record& record) {
    // The flag keeps later advances from reading the start values again.
    record.started = true;
    takeOver(record);
    for (auto& channel : record.channels)
        channel->begin();
}

void TweenEngine::takeOver(const Record& starter) {
    if (starter.channels.empty()) return;
    std::vector<TweenProperty> properties;
    for (const auto& channel : starter.channels)
        properties.push_back(channel->property());
    // A copy, because remove erases from records_ during the loop.
    auto snapshot = records_;
    for (auto& other : snapshot) {
        // Tweens still waiting for their delay are spared; they take the properties over when they
        // start themselves. A running tween of X and Y that meets a starter on X carries on with Y
        // alone.
        if (other.get() == &starter || other->removed || !other->started) continue;
        if (other->key != starter.key) continue;
        removeChannels(*other, properties);
        if (other->channels.empty()) remove(other);
    }
}

void TweenEngine::removeChannels(Record& record, const std::vector<TweenProperty>& properties) {
    auto& channels = record.channels;
    channels.erase(std::remove_if(channels.begin(), channels.end(),
                                  [&](const auto& channel) {
                                      return listed(properties, channel->property());
                                  }),
                   channels.end());
}

bool TweenEngine::advance(Record& record, double nowMs) {
    if (nowMs < record.startMs) return false;
    if (!record.started) begin(record);
    const double elapsed = nowMs - record.startMs;
    // Tested before the division, so a zero duration never reaches it. With a start at 1000 and a
    // duration of 400, time 1100 gives the curve 0.25, and 1400 or later finishes.
    if (record.durationMs <= 0 || elapsed >= record.durationMs) {
        for (auto& channel : record.channels)
            channel->finish();
        return true;
    }
    const double progress = record.ease(elapsed / record.durationMs);
    for (auto& channel : record.channels)
        channel->apply(progress);
    return false;
}

void TweenEngine::complete(const RecordPointer& record) {
    // Removed before the callbacks, so that onComplete finds the tween gone and may start the next
    // one on the same key.
    remove(record);
    if (record->atEnd) record->atEnd();
    if (record->onComplete) record->onComplete();
}

void TweenEngine::remove(const RecordPointer& record) {
    // The flag tells loops over a copied list to skip the record. Kill by id passes a reference
    // into records_ itself, so the record must not be used after the erase.
    record->removed = true;
    auto it = std::find(records_.begin(), records_.end(), record);
    if (it != records_.end()) records_.erase(it);
}

void TweenEngine::step() {
    const double now = FrameLoop::instance().nowMs();
    // Tweens started during this step are not in the copy and are first stepped in the next frame.
    auto snapshot = records_;
    for (auto& record : snapshot) {
        if (record->removed) continue;
        // Declared outside the test so that the lock lasts through advance and complete.
        std::shared_ptr<void> hold;
        if (record->watched) {
            hold = record->guard.lock();
            if (!hold) {
                remove(record);
                continue;
            }
        }
        if (advance(*record, now)) complete(record);
    }
}

void TweenEngine::kill(const void* key, const std::vector<TweenProperty>& properties) {
    syncWithLoop();
    auto snapshot = records_;
    for (auto& record : snapshot) {
        // Waiting tweens are killed too, unlike in takeOver. Neither atEnd nor onComplete runs.
        if (record->removed || record->key != key) continue;
        if (properties.empty()) {
            remove(record);
            continue;
        }
        // A tween that never had channels survives a kill by property; only one emptied here is
        // removed.
        const bool hadChannels = !record->channels.empty();
        removeChannels(*record, properties);
        if (hadChannels && record->channels.empty()) remove(record);
    }
}

void TweenEngine::kill(TweenId id) {
    syncWithLoop();
    auto it = std::find_if(records_.begin(), records_.end(),
                           [id](const auto& record) { return record->id == id; });
    if (it != records_.end()) remove(*it);
}

void TweenEngine::killAll() {
    syncWithLoop();
    // Clearing the list alone would not stop a step in progress, which still holds the records in
    // its copy.
    for (auto& record : records_)
        record->removed = true;
    records_.clear();
}

bool TweenEngine::isTweening(const void* key) {
    syncWithLoop();
    return std::any_of(records_.begin(), records_.end(),
                       [key](const auto& record) { return record->key == key; });
}

bool TweenEngine::isTweening(const void* key, TweenProperty property) {
    syncWithLoop();
    return std::any_of(records_.begin(), records_.end(), [&](const auto& record) {
        // A property that another tween has taken over no longer counts for the tween that lost
        // it.
        return record->key == key &&
               std::any_of(record->channels.begin(), record->channels.end(),
                           [&](const auto& channel) { return channel->property() == property; });
    });
}

bool TweenEngine::isActive(TweenId id) {
    syncWithLoop();
    return std::any_of(records_.begin(), records_.end(),
                       [id](const auto& record) { return record->id == id; });
}

}  // namespace platform
