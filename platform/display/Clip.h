#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// How one named child stands in one frame of a clip.
struct ChildState {
    std::string name;
    bool present = true;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
};

// The children shown in one frame, bottom first, with their states. A timeline child missing
// from the list (or not present) is off the display list in that frame.
struct ClipFrame {
    std::vector<ChildState> children;
};

// A container with numbered frames (from 1) and frame labels, as made by the designer. The
// timeline children are kept by the clip and placed per frame; children added by code are left
// alone, above the timeline ones. Playing advances one frame per loop frame and wraps.
class Clip : public Container {
public:
    Clip() = default;
    ~Clip() override;

    // The designer's description: every child a frame may name, the frames, the labels. Shows
    // frame 1 and stops.
    void setTimeline(std::vector<std::shared_ptr<DisplayObject>> timelineChildren,
                     std::vector<ClipFrame> frames, std::map<std::string, int> labels = {});
    // A named child of the timeline, whether shown in the current frame or not.
    std::shared_ptr<DisplayObject> timelineChild(const std::string& name) const;

    int totalFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    // The label of the current frame, or the latest label before it; empty for none.
    std::string currentLabel() const;
    // The frame of a label, or 0 for an unknown label.
    int frameOfLabel(const std::string& label) const;
    const std::map<std::string, int>& labels() const { return labels_; }
    bool isPlaying() const { return playing_; }

    // Frame numbers are clamped to 1..totalFrames; an unknown label changes nothing.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();

private:
    void showFrame(int frame);
    void advance();

    std::vector<std::shared_ptr<DisplayObject>> timelineChildren_;
    std::vector<ClipFrame> frames_;
    std::map<std::string, int> labels_;
    int currentFrame_ = 0;
    bool playing_ = false;
    FrameListenerId ticker_ = 0;
};

}  // namespace platform
