// The photo road's frame-blocking work on a decoded 12-megapixel camera photo: the scale to the
// shorter side D, the quarter turn and the baseline encode at quality 93, median milliseconds
// per step and in all (target: 50 ms in all). Then the base path's time-sliced encode of the
// prepared photo at the road's own slice budget: its longest slice against that budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "main/Gallery.h"
#include "main/Main.h"
#include "main/PhotoPreparation.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kQuality = Main::ENCODING_QUALITY;

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A 12-megapixel gradient with noise, as a camera photo decodes.
const std::shared_ptr<platform::PixelData>& cameraPhoto() {
    static std::shared_ptr<platform::PixelData> pixels = [] {
        auto p = platform::PixelData::create(kWidth, kHeight, platform::Transparency::Opaque);
        std::uint32_t state = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                p->data() + static_cast<std::ptrdiff_t>(y) * p->stride());
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                const auto noise = static_cast<std::uint32_t>((state >> 24) % 25);
                row[x] = 0xFF000000u | (((x * 255 / kWidth + noise) & 0xFF) << 16) |
                         (((y * 255 / kHeight + noise) & 0xFF) << 8) | ((x + y + noise) & 0xFF);
            }
        }
        p->markDirty();
        return p;
    }();
    return pixels;
}

void BM_ScaleTurnEncode(benchmark::State& state) {
    const auto side = static_cast<unsigned>(state.range(0));
    const auto& photo = cameraPhoto();
    std::vector<double> scaleMs;
    std::vector<double> turnMs;
    std::vector<double> encodeMs;
    std::vector<double> allMs;
    for (auto _ : state) {
        const double t0 = nowMs();
        auto scaled = PhotoPreparation::scale(*photo, side);
        const double t1 = nowMs();
        auto turned = Gallery::rotateBitmapData(*scaled, 90);
        const double t2 = nowMs();
        benchmark::DoNotOptimize(platform::JpegEncoder::encode(*turned, kQuality));
        const double t3 = nowMs();
        scaleMs.push_back(t1 - t0);
        turnMs.push_back(t2 - t1);
        encodeMs.push_back(t3 - t2);
        allMs.push_back(t3 - t0);
    }
    state.counters["scale_ms"] = median(scaleMs);
    state.counters["turn_ms"] = median(turnMs);
    state.counters["encode_ms"] = median(encodeMs);
    // Target: at most 50.
    state.counters["all_ms"] = median(allMs);
}
BENCHMARK(BM_ScaleTurnEncode)->Arg(250)->Arg(390)->Unit(benchmark::kMillisecond);

void BM_SlicedEncodeLongestSlice(benchmark::State& state) {
    const auto side = static_cast<unsigned>(state.range(0));
    auto prepared = PhotoPreparation::prepare(*cameraPhoto(), side);
    double longestMs = 0;
    for (auto _ : state) {
        auto encoder = platform::JpegEncoder::create(prepared, kQuality);
        encoder->setSliceBudgetMs(Main::ENCODE_SLICE_MS);
        bool more = true;
        while (more) {
            const double start = nowMs();
            more = encoder->step();
            longestMs = std::max(longestMs, nowMs() - start);
        }
    }
    // Target: within the road's budget.
    state.counters["longest_slice_ms"] = longestMs;
}
BENCHMARK(BM_SlicedEncodeLongestSlice)->Arg(250)->Arg(390)->Unit(benchmark::kMillisecond);

}  // namespace
