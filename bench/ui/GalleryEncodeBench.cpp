// The photo list's re-encoding of a downloaded picture: the picture as it arrives (1080 x 810,
// the cache's largest size) scaled to the list's width, then the JPEG at quality 80 in slices of
// 20 ms per frame. Counters: the longest slice of one encoder (target: within 20 ms) and, with
// three records encoding at once, the longest frame total of their slices and the frames taken.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "main/Gallery.h"
#include "platform/display/Bitmap.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/Clock.h"

namespace {

constexpr int kArrivedWidth = 1080;
constexpr int kArrivedHeight = 810;
constexpr double kListWidth = 640;

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A photo-like gradient with noise, scaled to the list's width as the list does on arrival.
std::shared_ptr<const platform::PixelData> listPicture(unsigned seed) {
    auto arrived =
        platform::PixelData::create(kArrivedWidth, kArrivedHeight, platform::Transparency::Opaque);
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < kArrivedHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(
            arrived->data() + static_cast<std::ptrdiff_t>(y) * arrived->stride());
        for (int x = 0; x < kArrivedWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            const auto noise = static_cast<std::uint32_t>((state >> 24) % 25);
            row[x] = 0xFF000000u | (((x * 255 / kArrivedWidth + noise) & 0xFF) << 16) |
                     (((y * 255 / kArrivedHeight + noise) & 0xFF) << 8) | ((x + y + noise) & 0xFF);
        }
    }
    arrived->markDirty();
    platform::Bitmap bitmap(arrived);
    return Gallery::resizeImage(nullptr, kListWidth, &bitmap)->pixelData();
}

std::shared_ptr<platform::JpegEncoder> listEncoder(
    std::shared_ptr<const platform::PixelData> pixels, platform::Clock& clock) {
    auto encoder = platform::JpegEncoder::create(std::move(pixels), Gallery::JPEG_QUALITY);
    encoder->setSliceBudgetMs(Gallery::ENCODE_SLICE_MS);
    encoder->setWorkClock(&clock);
    return encoder;
}

void BM_ListPictureSlicedEncode(benchmark::State& state) {
    platform::RealClock clock;
    auto picture = listPicture(1);
    double longestMs = 0;
    int slices = 0;
    for (auto _ : state) {
        auto encoder = listEncoder(picture, clock);
        bool more = true;
        slices = 0;
        while (more) {
            const double start = nowMs();
            more = encoder->step();
            longestMs = std::max(longestMs, nowMs() - start);
            ++slices;
        }
        benchmark::DoNotOptimize(encoder->result().size());
    }
    // Target: within the 20 ms budget.
    state.counters["longest_slice_ms"] = longestMs;
    state.counters["slices"] = slices;
}
BENCHMARK(BM_ListPictureSlicedEncode)->Unit(benchmark::kMillisecond);

void BM_ThreeRecordsEncodingAtOnce(benchmark::State& state) {
    platform::RealClock clock;
    const std::vector<std::shared_ptr<const platform::PixelData>> pictures = {
        listPicture(1), listPicture(2), listPicture(3)};
    double longestFrameMs = 0;
    double longestSliceMs = 0;
    int frames = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<platform::JpegEncoder>> encoders;
        for (const auto& picture : pictures)
            encoders.push_back(listEncoder(picture, clock));
        frames = 0;
        // One frame: every encoder still running takes its slice, as the frame loop runs them.
        while (std::any_of(encoders.begin(), encoders.end(), [](const auto& encoder) {
            return encoder->state() != platform::JpegEncoder::State::Complete;
        })) {
            const double frameStart = nowMs();
            for (const auto& encoder : encoders) {
                if (encoder->state() == platform::JpegEncoder::State::Complete) continue;
                const double start = nowMs();
                encoder->step();
                longestSliceMs = std::max(longestSliceMs, nowMs() - start);
            }
            longestFrameMs = std::max(longestFrameMs, nowMs() - frameStart);
            ++frames;
        }
    }
    state.counters["longest_slice_ms"] = longestSliceMs;
    // Each encoder keeps its own budget: three at once can take up to three budgets a frame.
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ThreeRecordsEncodingAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
