/*
 * Checks that a JPEG encode cut into slices gives the same bytes as a one-shot encode, and that
 * progress, completion, cancelling and failure are each reported as expected. An encoder is driven
 * either directly through step() or by start() followed by frames of the shared FrameLoop, which
 * the fixture resets around each test. With a slice budget of 0 a slice does one step of 16 rows,
 * so a test can stop at a known row and disturb the encode there. Picture heights are chosen so
 * that enough steps remain, or none do.
 */
#include "platform/pixels/JpegEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/ImageDecoder.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "tests/platform/pixels/PixelFixtures.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Moves forward a fixed step every time it is read, so slices end after a known amount of work
// whatever the machine's speed.
class TickingClock final : public Clock {
public:
    explicit TickingClock(double tickMs) : tickMs_(tickMs) {}
    double nowMs() const override {
        // The time moves before it is returned, so with a 1 ms tick the first read gives 1 and the
        // second 2.
        now_ += tickMs_;
        return now_;
    }

private:
    double tickMs_;
    // Mutable because nowMs() is const in the interface, yet each read has to advance the time.
    mutable double now_ = 0;
};

// The frame loop is one instance shared by all tests, so it is reset on both sides of each test;
// otherwise an encoder left registered by one test could run in the next.
class JpegEncoderTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::instance().reset(); }
    void TearDown() override { FrameLoop::instance().reset(); }

    // Runs frames until the encoder has ended, or gives up after `limit` frames.
    static void runFrames(const JpegEncoder& encoder, int limit = 100000) {
        // Idle counts as ongoing because start() leaves the encoder Idle until its first frame.
        // Testing for Running alone would end the loop before any work was done.
        auto ongoing = [&] {
            return encoder.state() == JpegEncoder::State::Idle ||
                   encoder.state() == JpegEncoder::State::Running;
        };
        // Reaching the limit is not reported here, so callers check the state afterwards.
        for (int i = 0; i < limit && ongoing(); ++i) {
            FrameLoop::instance().frame();
        }
    }
};

// Runs 6 sizes at 3 qualities with 4 budgets, 72 sliced encodes, each compared byte for byte with
// the one-shot result.
TEST_F(JpegEncoderTest, SlicedOutputEqualsOneShotOutput) {
    struct Size {
        int width, height;
        Transparency transparency;
    };
    // The heights cover less than one 16-row step (1 and 9), exactly one (16), a whole multiple
    // (48) and a remainder (250 = 15 * 16 + 10, 161 = 10 * 16 + 1).
    const std::vector<Size> sizes = {
        {1, 1, Transparency::Opaque},     {17, 9, Transparency::Opaque},
        {16, 16, Transparency::Opaque},   {64, 48, Transparency::Transparent},
        {333, 250, Transparency::Opaque}, {50, 161, Transparency::Transparent},
    };
    struct Budget {
        double sliceMs;
        double tickMs;
    };
    // From one iMCU row per slice up to the whole picture in one slice.
    const std::vector<Budget> budgets = {{0, 1}, {3, 1}, {10, 1}, {1e9, 1}};
    const std::vector<int> qualities = {0, 50, 100};
    for (const Size& size : sizes) {
        auto pixels = pixeltest::photoLike(size.width, size.height, size.transparency);
        for (int quality : qualities) {
            Bytes oneShot = JpegEncoder::encode(*pixels, quality);
            // Two empty results would compare equal, so an encode that failed both ways has to be
            // ruled out first.
            ASSERT_FALSE(oneShot.empty());
            for (const Budget& budget : budgets) {
                // The encoder is given only the clock's address, so the clock is declared first
                // and is destroyed after the encoder.
                TickingClock clock(budget.tickMs);
                auto encoder = JpegEncoder::create(pixels, quality);
                encoder->setWorkClock(&clock);
                encoder->setSliceBudgetMs(budget.sliceMs);
                int rowsBefore = 0;
                // step() returns true while rows remain, so the body does not see the last slice,
                // which may end on a partial step. With the largest budget the body does not run
                // at all.
                while (encoder->step()) {
                    // Every slice ends on a whole iMCU row.
                    EXPECT_EQ(encoder->rowsWritten() % encoder->rowsPerStep(), 0);
                    EXPECT_GT(encoder->rowsWritten(), rowsBefore);
                    rowsBefore = encoder->rowsWritten();
                }
                ASSERT_EQ(encoder->state(), JpegEncoder::State::Complete)
                    << encoder->errorMessage();
                EXPECT_EQ(encoder->result(), oneShot) << size.width << "x" << size.height << " q"
                                                      << quality << " budget " << budget.sliceMs;
                // Rounds up so that a partial last step counts: 161 rows give (161 + 15) / 16 = 11
                // steps, 48 rows give 63 / 16 = 3.
                int steps = (size.height + encoder->rowsPerStep() - 1) / encoder->rowsPerStep();
                // Even with no time to spend, a slice must do one step, or the encode would never
                // advance; so slices and steps are equal in number.
                if (budget.sliceMs == 0) {
                    EXPECT_EQ(encoder->sliceCount(), steps);
                }
                // Ticks of 1 ms cannot use up a budget of 1e9 ms on pictures this small, so the
                // first slice finishes the job.
                if (budget.sliceMs > 1e6) {
                    EXPECT_EQ(encoder->sliceCount(), 1);
                }
            }
        }
    }
}

TEST_F(JpegEncoderTest, SliceStepsAreWholeIMCURows) {
    auto encoder = JpegEncoder::create(pixeltest::photoLike(20, 40), 75);
    encoder->setSliceBudgetMs(0);
    ASSERT_TRUE(encoder->step());
    // Our settings subsample chroma vertically, so an iMCU row is 16 scanlines.
    EXPECT_EQ(encoder->rowsPerStep(), 16);
    EXPECT_EQ(encoder->rowsWritten(), 16);
    EXPECT_TRUE(encoder->step());
    EXPECT_EQ(encoder->rowsWritten(), 32);
    // False here means the encode has just finished, not that nothing was done: this call writes
    // the remaining 40 - 32 = 8 rows.
    EXPECT_FALSE(encoder->step());
    EXPECT_EQ(encoder->rowsWritten(), 40);
    EXPECT_EQ(encoder->state(), JpegEncoder::State::Complete);
    EXPECT_FALSE(encoder->step()) << "a finished encoder does nothing more";
}

TEST_F(JpegEncoderTest, RunsOnTheFrameLoopWithProgressThenCompletion) {
    auto pixels = pixeltest::photoLike(40, 100);
    TickingClock clock(1);
    auto encoder = JpegEncoder::create(pixels, 60);
    encoder->setWorkClock(&clock);
    encoder->setSliceBudgetMs(0);
    std::vector<double> progress;
    std::vector<Bytes> completed;
    std::vector<std::string> errors;
    encoder->start({[&](double f) { progress.push_back(f); },
                    [&](const Bytes& bytes) { completed.push_back(bytes); },
                    [&](const std::string& m) { errors.push_back(m); }});
    EXPECT_EQ(encoder->state(), JpegEncoder::State::Idle) << "nothing happens before a frame";
    runFrames(*encoder);
    EXPECT_EQ(encoder->state(), JpegEncoder::State::Complete);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], JpegEncoder::encode(*pixels, 60));
    EXPECT_TRUE(errors.empty());
    // 100 rows in 16-row steps: 7 slices, each reporting, the last one at 1.
    EXPECT_EQ(progress, (std::vector<double>{0.16, 0.32, 0.48, 0.64, 0.80, 0.96, 1}));
    // Further frames report nothing.
    FrameLoop::instance().frame();
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(progress.size(), 7u);
}

TEST_F(JpegEncoderTest, CancelStopsWithoutAnyFurtherCallback) {
    struct Case {
        const char* name;
        int framesBeforeCancel;
        bool cancelFromProgress;
    };
    const std::vector<Case> cases = {
        {"before the first frame", 0, false},
        {"after two frames", 2, false},
        {"from inside the progress report", 1, true},
    };
    for (const Case& c : cases) {
        // SetUp() runs once per test, not once per case, so the loop is reset here too.
        FrameLoop::instance().reset();
        // 160 rows are 10 steps, so cancelling after two frames at most leaves rows unwritten, and
        // the 20 later frames would be enough to finish if the cancel were ignored.
        auto encoder = JpegEncoder::create(pixeltest::photoLike(32, 160), 80);
        encoder->setSliceBudgetMs(0);
        int progressCalls = 0;
        int endings = 0;
        // The callback gets a plain pointer because the encoder keeps its callbacks; an owning
        // reference captured there could keep the encoder alive through itself.
        JpegEncoder* raw = encoder.get();
        encoder->start({[&](double) {
                            ++progressCalls;
                            if (c.cancelFromProgress) raw->cancel();
                        },
                        [&](const Bytes&) { ++endings; }, [&](const std::string&) { ++endings; }});
        for (int i = 0; i < c.framesBeforeCancel; ++i)
            FrameLoop::instance().frame();
        if (!c.cancelFromProgress) encoder->cancel();
        // Read after the cancel, so the report that did the cancelling is included and only later
        // ones count as errors.
        int progressAtCancel = progressCalls;
        for (int i = 0; i < 20; ++i)
            FrameLoop::instance().frame();
        EXPECT_EQ(encoder->state(), JpegEncoder::State::Cancelled) << c.name;
        EXPECT_EQ(progressCalls, progressAtCancel) << c.name;
        EXPECT_EQ(endings, 0) << c.name;
        EXPECT_LT(encoder->rowsWritten(), 160) << c.name;
        EXPECT_TRUE(encoder->result().empty()) << c.name;
        EXPECT_FALSE(encoder->step()) << c.name;
    }
}

TEST_F(JpegEncoderTest, DroppingTheEncoderMidwayDetachesItFromTheLoop) {
    // Lives outside the inner scope so that a late completion would be counted rather than write
    // to a dead variable.
    int completions = 0;
    {
        auto encoder = JpegEncoder::create(pixeltest::photoLike(32, 160), 80);
        encoder->setSliceBudgetMs(0);
        encoder->start({nullptr, [&](const Bytes&) { ++completions; }, nullptr});
        // One frame writes 16 of the 160 rows, so the encoder goes out of scope with nine steps
        // still to do.
        FrameLoop::instance().frame();
    }
    for (int i = 0; i < 20; ++i)
        FrameLoop::instance().frame();
    EXPECT_EQ(completions, 0);
}

TEST_F(JpegEncoderTest, TheLastReferenceMayBeDroppedFromTheCompletionCallback) {
    // Eight rows fit in a single step, so one frame is enough to reach completion.
    auto encoder = JpegEncoder::create(pixeltest::photoLike(8, 8), 80);
    Bytes received;
    encoder->start({nullptr,
                    [&](const Bytes& bytes) {
                        // Copied before the reset, because the bytes may belong to the encoder
                        // that is about to be released.
                        received = bytes;
                        encoder.reset();
                    },
                    nullptr});
    FrameLoop::instance().frame();
    EXPECT_EQ(encoder, nullptr);
    EXPECT_FALSE(received.empty());
}

TEST_F(JpegEncoderTest, ChangingOrDisposingThePictureMidwayFailsTheEncode) {
    struct Case {
        const char* name;
        void (*change)(PixelData&);
    };
    const std::vector<Case> cases = {
        {"pixel written", [](PixelData& p) { p.setPixel(0, 0, 0xFFFFFFFF); }},
        {"disposed", [](PixelData& p) { p.dispose(); }},
    };
    for (const Case& c : cases) {
        auto pixels = pixeltest::photoLike(16, 64);
        auto encoder = JpegEncoder::create(pixels, 80);
        encoder->setSliceBudgetMs(0);
        std::vector<std::string> errors;
        encoder->start({nullptr, nullptr, [&](const std::string& m) { errors.push_back(m); }});
        // Of the four steps in 64 rows one is done here, so the change falls in the middle of the
        // encode.
        FrameLoop::instance().frame();
        c.change(*pixels);
        runFrames(*encoder);
        EXPECT_EQ(encoder->state(), JpegEncoder::State::Failed) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("changed"), std::string::npos) << errors[0];
    }
}

TEST_F(JpegEncoderTest, EmptyPictureReportsAnErrorInsteadOfBytes) {
    // The one-shot call has no error callback; an empty result is how it reports failure.
    EXPECT_TRUE(JpegEncoder::encode(*PixelData::create(0, 0), 80).empty());
    auto encoder = JpegEncoder::create(PixelData::create(0, 0), 80);
    std::vector<std::string> errors;
    encoder->start({nullptr, nullptr, [&](const std::string& m) { errors.push_back(m); }});
    FrameLoop::instance().frame();
    EXPECT_EQ(encoder->state(), JpegEncoder::State::Failed);
    EXPECT_EQ(errors.size(), 1u);
    // A null picture is accepted by create(), and the failure shows at the first step.
    auto none = JpegEncoder::create(nullptr, 80);
    EXPECT_FALSE(none->step());
    EXPECT_EQ(none->state(), JpegEncoder::State::Failed);
}

TEST_F(JpegEncoderTest, QualityIsClampedAndChangesTheOutput) {
    auto pixels = pixeltest::photoLike(64, 64);
    EXPECT_EQ(JpegEncoder::encode(*pixels, -5), JpegEncoder::encode(*pixels, 0));
    EXPECT_EQ(JpegEncoder::encode(*pixels, 250), JpegEncoder::encode(*pixels, 100));
    EXPECT_LT(JpegEncoder::encode(*pixels, 10).size(), JpegEncoder::encode(*pixels, 95).size());
    // The output is a picture again.
    auto decoded = ImageDecoder::decode(JpegEncoder::encode(*pixels, 95));
    ASSERT_NE(decoded, nullptr);
    // JPEG is lossy even at quality 95, so the colour is compared with a tolerance.
    EXPECT_TRUE(pixeltest::near(decoded->getPixel(32, 32), pixels->getPixel(32, 32), 16));
}

}  // namespace
