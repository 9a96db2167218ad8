/*
 * Puts a stored set of children on the display list according to numbered frames, and steps
 * through those frames from the frame loop. Changes of frame end in showFrame, which removes,
 * orders and sets the timeline children; currentFrame_ is 0 until a first frame is shown. play
 * registers advance with the loop and stop takes it off again, with ticker_ as the link between
 * them.
 */
#include "platform/display/Clip.h"

#include <algorithm>

namespace platform {

// The loop's callback holds a bare this, so it has to be unregistered here or it could run on a
// destroyed clip.
Clip::~Clip() {
    if (ticker_) FrameLoop::instance().removeEnterFrame(ticker_);
}

void Clip::setTimeline(std::vector<std::shared_ptr<DisplayObject>> timelineChildren,
                       std::vector<ClipFrame> frames, std::map<std::string, int> labels) {
    stop();
    for (auto& child : timelineChildren_)
        if (child->parent() == this) removeChild(*child);
    timelineChildren_ = std::move(timelineChildren);
    frames_ = std::move(frames);
    labels_ = std::move(labels);
    // Zero makes showFrame(1) differ from the current frame; left at 1, it would return early and
    // place none of the new children.
    currentFrame_ = 0;
    if (!frames_.empty()) showFrame(1);
}

std::shared_ptr<DisplayObject> Clip::timelineChild(const std::string& name) const {
    for (const auto& child : timelineChildren_)
        if (child->name() == name) return child;
    return nullptr;
}

std::string Clip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    for (const auto& [label, frame] : labels_) {
        // The map is in name order, so the largest frame not past the current one is searched for:
        // with a at 10, b at 1, c at 5 and frame 7 shown, c wins. Two labels on one frame give the
        // first by name.
        if (frame <= currentFrame_ && frame > bestFrame) {
            best = label;
            bestFrame = frame;
        }
    }
    return best;
}

int Clip::frameOfLabel(const std::string& label) const {
    auto it = labels_.find(label);
    return it == labels_.end() ? 0 : it->second;
}

void Clip::showFrame(int frame) {
    if (frames_.empty()) return;
    frame = std::clamp(frame, 1, totalFrames());
    // Asking for the frame already shown leaves its children as code may have moved them.
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    // Copy: a listener of added or removed events may change the timeline.
    const ClipFrame shown = frames_[static_cast<std::size_t>(frame - 1)];

    // The state pointers lead into the local copy above, so they stay valid while listeners run.
    std::vector<std::pair<std::shared_ptr<DisplayObject>, const ChildState*>> present;
    for (const ChildState& state : shown.children) {
        if (!state.present) continue;
        if (auto child = timelineChild(state.name)) present.emplace_back(child, &state);
    }
    auto isPresent = [&](const DisplayObject* child) {
        return std::any_of(present.begin(), present.end(),
                           [child](const auto& entry) { return entry.first.get() == child; });
    };
    for (const auto& child : std::vector(timelineChildren_))
        if (child->parent() == this && !isPresent(child.get())) removeChild(*child);

    // Timeline children sit at the bottom in the frame's order, code-added ones above.
    std::size_t index = 0;
    for (auto& [child, state] : present) {
        if (child->parent() == this)
            setChildIndex(*child, index);
        else
            addChildAt(child, index);
        child->setX(state->x);
        child->setY(state->y);
        child->setScaleX(state->scaleX);
        child->setScaleY(state->scaleY);
        child->setRotation(state->rotation);
        child->setAlpha(state->alpha);
        child->setVisible(state->visible);
        ++index;
    }
}

void Clip::gotoAndStop(int frame) {
    stop();
    showFrame(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    if (int frame = frameOfLabel(label)) gotoAndStop(frame);
}

void Clip::gotoAndPlay(int frame) {
    showFrame(frame);
    play();
}

void Clip::gotoAndPlay(const std::string& label) {
    if (int frame = frameOfLabel(label)) gotoAndPlay(frame);
}

void Clip::play() {
    playing_ = true;
    FrameLoop& loop = FrameLoop::instance();
    // The loop may have been reset since (between tests): register again.
    if (!ticker_ || !loop.hasEnterFrame(ticker_))
        ticker_ = loop.addEnterFrame([this] { advance(); });
}

void Clip::stop() {
    playing_ = false;
    if (ticker_) FrameLoop::instance().removeEnterFrame(ticker_);
    ticker_ = 0;
}

// At the last frame the clamp in showFrame keeps the clip there, now stopped.
void Clip::nextFrame() {
    stop();
    showFrame(currentFrame_ + 1);
}

void Clip::prevFrame() {
    stop();
    showFrame(currentFrame_ - 1);
}

void Clip::advance() {
    if (!playing_ || frames_.empty()) return;
    // With three frames the sequence is 1, 2, 3, 1; a one-frame clip asks for frame 1 again and
    // showFrame returns.
    showFrame(currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1);
}

}  // namespace platform
