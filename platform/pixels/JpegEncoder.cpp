/*
 * Encodes a picture to JPEG, either in one call or as a state machine that advances one
 * time-limited slice per step. step begins the work when idle, checks that the picture is
 * unchanged, writes rows, finishes after the last one and then reports through the callbacks. The
 * private helpers record a failure in state_ instead of calling back, so step tests state_ between
 * its stages. The compression object lives from begin until the encode completes, fails or is
 * cancelled.
 */
#include "platform/pixels/JpegEncoder.h"

#include <algorithm>

#include "platform/pixels/JpegEncodeState.h"

namespace platform {

std::vector<std::uint8_t> JpegEncoder::encode(const PixelData& pixels, int quality) {
    if (pixels.isEmpty()) return {};
    JpegEncodeState state;
    if (!state.begin(pixels, quality)) return {};
    int height = pixels.height();
    int chunk = JpegEncodeState::kMaximumRowsPerCall;
    // A height of 100 is written as 32, 32, 32 and 4 rows.
    for (int row = 0; row < height; row += chunk) {
        if (!state.write(std::min(chunk, height - row))) return {};
    }
    if (!state.finish()) return {};
    return state.bytes();
}

std::shared_ptr<JpegEncoder> JpegEncoder::create(std::shared_ptr<const PixelData> pixels,
                                                 int quality) {
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<JpegEncoder>(new JpegEncoder(std::move(pixels), quality));
}

JpegEncoder::JpegEncoder(std::shared_ptr<const PixelData> pixels, int quality)
    : pixels_(std::move(pixels)), quality_(std::clamp(quality, 0, 100)) {}

JpegEncoder::~JpegEncoder() {
    detach();
}

double JpegEncoder::nowMs() const {
    // Under a virtual clock time stands still inside a frame, so a slice's size does not
    // depend on the machine's speed.
    return workClock_ != nullptr ? workClock_->nowMs() : FrameLoop::instance().clock().nowMs();
}

double JpegEncoder::progress() const {
    if (state_ == State::Complete) return 1;
    // A disposed picture has height 0, so this also keeps the division below from dividing by
    // zero.
    if (!pixels_ || pixels_->height() <= 0) return 0;
    return static_cast<double>(rowsWritten_) / pixels_->height();
}

void JpegEncoder::start(Callbacks callbacks) {
    // Running is let through so that an encode begun by a direct step() can still be handed to the
    // frame loop.
    if (frameListener_ != 0 || (state_ != State::Idle && state_ != State::Running)) return;
    callbacks_ = std::move(callbacks);
    // The listener holds only a weak reference, so it does not keep the encoder alive; dropping
    // the last outside reference ends the encode through the destructor.
    std::weak_ptr<JpegEncoder> weak = weak_from_this();
    frameListener_ = FrameLoop::instance().addEnterFrame([weak] {
        if (auto self = weak.lock()) self->step();
    });
}

void JpegEncoder::cancel() {
    if (state_ == State::Complete || state_ == State::Failed) return;
    state_ = State::Cancelled;
    detach();
    work_.reset();
}

void JpegEncoder::detach() {
    if (frameListener_ != 0) FrameLoop::instance().removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

bool JpegEncoder::begin() {
    if (!pixels_ || pixels_->isEmpty()) {
        fail("nothing to encode: the picture is empty");
        return false;
    }
    // The compression keeps a raw pointer to the pixels between slices. These two values let step
    // notice a replaced surface or a reported change before that pointer is used again.
    surfaceAtStart_ = pixels_->readSurface();
    changeCountAtStart_ = pixels_->changeCount();
    work_ = std::make_unique<JpegEncodeState>();
    if (!work_->begin(*pixels_, quality_)) {
        fail("JPEG encoder could not start: " + work_->error.text());
        return false;
    }
    rowsPerStep_ = work_->rowsPerIMCU();
    state_ = State::Running;
    return true;
}

bool JpegEncoder::writeRows(int count) {
    if (!work_->write(count)) {
        fail("JPEG encoder failed: " + work_->error.text());
        return false;
    }
    // write cuts count to 32 without saying so, so a larger count would make this total wrong.
    // rowsPerStep_ stays within it: the highest sampling factor JPEG allows is 4, and 4 * 8 = 32.
    rowsWritten_ += count;
    return true;
}

bool JpegEncoder::finish() {
    if (!work_->finish()) {
        fail("JPEG encoder failed to finish: " + work_->error.text());
        return false;
    }
    // The bytes are copied out before the reset frees the buffer they come from.
    result_ = work_->bytes();
    work_.reset();
    state_ = State::Complete;
    return true;
}

// Callers build the message from work_->error before the call, so work_ can be freed here. The
// error callback is left to step.
void JpegEncoder::fail(const std::string& message) {
    state_ = State::Failed;
    errorMessage_ = message;
    work_.reset();
}

bool JpegEncoder::step() {
    // A callback may drop the last outside reference; keep this object alive until we return.
    std::shared_ptr<JpegEncoder> keepAlive = shared_from_this();
    if (state_ == State::Complete || state_ == State::Failed || state_ == State::Cancelled) {
        return false;
    }
    if (state_ == State::Idle) begin();
    if (state_ == State::Running) {
        if (pixels_->readSurface() != surfaceAtStart_ ||
            pixels_->changeCount() != changeCountAtStart_) {
            fail("the picture changed while it was being encoded");
        }
    }
    if (state_ == State::Running) {
        ++sliceCount_;
        int height = pixels_->height();
        double sliceStart = nowMs();
        // Whole iMCU rows until the next one is expected to overrun the budget; at least one.
        do {
            double stepStart = nowMs();
            // A failed write has already freed work_ and set Failed, so the loop must end here and
            // the test below it skips finish.
            if (!writeRows(std::min(rowsPerStep_, height - rowsWritten_))) break;
            double took = nowMs() - stepStart;
            // Reacts at once to a slow step, forgets it slowly.
            stepEstimateMs_ = std::max(took, stepEstimateMs_ * 0.5);
        } while (rowsWritten_ < height && nowMs() - sliceStart + stepEstimateMs_ <= sliceBudgetMs_);
        // With a budget of 8 ms, steps of 3 ms and then 1 ms leave an estimate of max(1, 1.5) =
        // 1.5 ms; another step is run at 6 ms elapsed, but not at 7. The estimate carries over to
        // the next slice.
        if (state_ == State::Running && rowsWritten_ >= height) finish();
    }

    switch (state_) {
        case State::Running:
            if (callbacks_.progress) callbacks_.progress(progress());
            // The progress callback may have called cancel(), so the state is read again.
            return state_ == State::Running;
        case State::Complete:
            // The listener goes before the callbacks run, so no later frame steps an encode that
            // has ended.
            detach();
            if (callbacks_.progress) callbacks_.progress(1);
            if (callbacks_.complete) callbacks_.complete(result_);
            return false;
        case State::Failed:
            detach();
            if (callbacks_.error) callbacks_.error(errorMessage_);
            return false;
        case State::Idle:
        case State::Cancelled:
            break;
    }
    return false;
}

}  // namespace platform
