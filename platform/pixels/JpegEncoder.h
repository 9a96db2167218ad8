#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels/PixelData.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

namespace platform {

struct JpegEncodeState;

// Pixel data to baseline JPEG with libjpeg-turbo, either at once or in slices spread over
// frames so the screen keeps moving while a camera photo is compressed. A slice writes whole
// iMCU rows (8 or 16 scanlines) until the next one would overrun the frame's budget; the bytes
// equal those of the one-shot encode with the same quality. Alpha is dropped (transparent
// pixels encode as their colour, fully transparent ones as black). Errors are reported, never
// an exit.
class JpegEncoder : public std::enable_shared_from_this<JpegEncoder> {
public:
    enum class State { Idle, Running, Complete, Failed, Cancelled };

    struct Callbacks {
        std::function<void(double fraction)> progress;
        std::function<void(const std::vector<std::uint8_t>& bytes)> complete;
        std::function<void(const std::string& message)> error;
    };

    // One-shot. Quality is clamped to 0..100. Empty bytes on failure.
    static std::vector<std::uint8_t> encode(const PixelData& pixels, int quality);

    // The pixels must not be changed or disposed until the encode ends; if they are, the
    // encode fails rather than read stale memory.
    static std::shared_ptr<JpegEncoder> create(std::shared_ptr<const PixelData> pixels,
                                               int quality);
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // Milliseconds of work per frame; at least one iMCU row is written per slice whatever the
    // budget.
    void setSliceBudgetMs(double ms) { sliceBudgetMs_ = ms; }
    double sliceBudgetMs() const { return sliceBudgetMs_; }
    // The clock that times the slices; the frame loop's clock when not set (not owned).
    void setWorkClock(Clock* clock) { workClock_ = clock; }

    // Runs one slice per frame on the frame loop until done, failed or cancelled. Does nothing
    // once started or ended.
    void start(Callbacks callbacks);
    // One slice now, without the frame loop (start() calls it each frame). Begins the encode if
    // it has not begun. True while there is more to do.
    bool step();
    // Stops at once and frees the work; no callback follows.
    void cancel();

    State state() const { return state_; }
    double progress() const;
    int rowsWritten() const { return rowsWritten_; }
    // Scanlines per slice step, known once the encode has begun.
    int rowsPerStep() const { return rowsPerStep_; }
    int sliceCount() const { return sliceCount_; }
    const std::vector<std::uint8_t>& result() const { return result_; }
    const std::string& errorMessage() const { return errorMessage_; }

private:
    JpegEncoder(std::shared_ptr<const PixelData> pixels, int quality);

    bool begin();
    bool writeRows(int count);
    bool finish();
    void fail(const std::string& message);
    void detach();
    double nowMs() const;

    std::shared_ptr<const PixelData> pixels_;
    cairo_surface_t* surfaceAtStart_ = nullptr;
    std::uint64_t changeCountAtStart_ = 0;
    int quality_;
    double sliceBudgetMs_ = 8;
    Clock* workClock_ = nullptr;
    std::unique_ptr<JpegEncodeState> work_;
    Callbacks callbacks_;
    FrameListenerId frameListener_ = 0;
    State state_ = State::Idle;
    int rowsWritten_ = 0;
    int rowsPerStep_ = 0;
    int sliceCount_ = 0;
    double stepEstimateMs_ = 0;
    std::vector<std::uint8_t> result_;
    std::string errorMessage_;
};

}  // namespace platform
