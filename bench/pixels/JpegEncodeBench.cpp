// JPEG encoding speed: our sliced encoder run to completion against libjpeg-turbo's own one-shot
// encode of the same picture, and how far the longest slice strays from its budget.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"

using namespace platform;

namespace {

// 4000 x 3000 is 12 million pixels. The throughput counters are computed from these two constants,
// so they follow a change of size.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kQuality = 85;

// Steady clock, so a change of the system time cannot distort a measurement. Only differences
// between two readings mean anything.
double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A 12-megapixel gradient with noise, written straight into the surface.
const std::shared_ptr<PixelData>& photo() {
    // Built once and shared by all benchmarks here. Each of them calls photo() before its loop,
    // which keeps the drawing out of the timings.
    static std::shared_ptr<PixelData> pixels = [] {
        auto p = PixelData::create(kWidth, kHeight, Transparency::Opaque);
        // A fixed seed gives the same noise in every run, so results stay comparable.
        std::uint32_t state = 12345;
        for (int y = 0; y < kHeight; ++y) {
            // Rows are found by the stride, which may be larger than the width times four bytes.
            auto* row = reinterpret_cast<std::uint32_t*>(
                p->data() + static_cast<std::ptrdiff_t>(y) * p->stride());
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                // Takes the top byte, since the low bits of such a generator repeat quickly. The
                // remainder 0 to 24 becomes -12 to 12.
                int noise = static_cast<int>((state >> 24) % 25) - 12;
                // Clamping keeps each channel in its own byte: 5 with noise -12 gives 0, where a
                // negative value would spill into the channels above.
                auto c = [noise](int v) {
                    return static_cast<std::uint32_t>(std::clamp(v + noise, 0, 255));
                };
                // At x = 2000, y = 1500, before noise: red 127, green 127, blue 3500 * 200 / 7000
                // + 30 = 130.
                row[x] = 0xFF000000u | (c(x * 255 / kWidth) << 16) | (c(y * 255 / kHeight) << 8) |
                         c((x + y) * 200 / (kWidth + kHeight) + 30);
            }
        }
        p->markDirty();
        return p;
    }();
    return pixels;
}

// libjpeg-turbo alone: every scanline in one jpeg_write_scanlines call.
std::size_t libjpegOneShot(const PixelData& pixels) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which can already report an
    // error.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    // With a null buffer and zero size, jpeg_mem_dest allocates the output itself and enlarges it
    // as needed. The final pointer and length are set by jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width());
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height());
    cinfo.input_components = 4;
    // A pixel is one 32-bit ARGB word, so its bytes lie as B, G, R, A on little-endian machines
    // and A, R, G, B on big-endian ones. The X formats skip the alpha byte. This must be set
    // before jpeg_set_defaults, which reads it.
    cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        // Only read: libjpeg's rows are not const.
        rows[static_cast<std::size_t>(y)] =
            const_cast<JSAMPROW>(pixels.data() + static_cast<std::ptrdiff_t>(y) * pixels.stride());
    }
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), cinfo.image_height);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The output buffer belongs to the caller; jpeg_destroy_compress does not release it.
    std::free(buffer);
    return size;
}

std::size_t slicedToCompletion(const std::shared_ptr<PixelData>& pixels, double budgetMs) {
    auto encoder = JpegEncoder::create(pixels, kQuality);
    encoder->setSliceBudgetMs(budgetMs);
    // step() returns true while work remains, so the result is read only after it has returned
    // false.
    while (encoder->step()) {
    }
    return encoder->result().size();
}

// Both encoders in each iteration, so the ratio compares like with like on a busy machine.
void BM_SlicedAgainstLibjpegOneShot(benchmark::State& state) {
    const auto& pixels = photo();
    double budgetMs = static_cast<double>(state.range(0));
    double slicedSeconds = 0;
    double oneShotSeconds = 0;
    for (auto _ : state) {
        double t0 = seconds();
        benchmark::DoNotOptimize(slicedToCompletion(pixels, budgetMs));
        double t1 = seconds();
        benchmark::DoNotOptimize(libjpegOneShot(*pixels));
        double t2 = seconds();
        slicedSeconds += t1 - t0;
        oneShotSeconds += t2 - t1;
    }
    // Total megapixels over all iterations, 120 for ten. A ratio of 0.9 means the sliced encoder
    // reaches nine tenths of libjpeg's speed.
    double megapixels =
        static_cast<double>(kWidth) * kHeight / 1e6 * static_cast<double>(state.iterations());
    state.counters["sliced_MPps"] = megapixels / slicedSeconds;
    state.counters["libjpeg_MPps"] = megapixels / oneShotSeconds;
    // Target: at least 0.9.
    state.counters["speed_ratio"] = oneShotSeconds / slicedSeconds;
}
// The arguments are slice budgets in milliseconds. The reported time covers both encoders
// together; their separate speeds are in the counters.
BENCHMARK(BM_SlicedAgainstLibjpegOneShot)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_OneShotEncoder(benchmark::State& state) {
    const auto& pixels = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(*pixels, kQuality));
    state.counters["MPps"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OneShotEncoder)->Unit(benchmark::kMillisecond);

// The slices of a whole encode against the budget they were given: the 99th percentile
// (target: within 1.1 times the budget, at 4 ms too) and the longest beside it.
void BM_LongestSliceAgainstBudget(benchmark::State& state) {
    const auto& pixels = photo();
    double budgetMs = static_cast<double>(state.range(0));
    double longestMs = 0;
    double slices = 0;
    std::vector<double> sliceMs;
    for (auto _ : state) {
        auto encoder = JpegEncoder::create(pixels, kQuality);
        encoder->setSliceBudgetMs(budgetMs);
        bool more = true;
        while (more) {
            double t0 = seconds();
            // Only step() lies between the two clock readings, so creating the encoder does not
            // count as a slice.
            more = encoder->step();
            sliceMs.push_back((seconds() - t0) * 1000);
            longestMs = std::max(longestMs, sliceMs.back());
        }
        slices += encoder->sliceCount();
    }
    state.counters["max_slice_ms"] = longestMs;
    state.counters["max_slice_over_budget"] = longestMs / budgetMs;
    std::sort(sliceMs.begin(), sliceMs.end());
    if (!sliceMs.empty()) {
        // The samples of all iterations are pooled and sorted: with 200 slices this picks index
        // 198, the second longest; with 50 it picks index 49, the longest.
        double p99 = sliceMs[std::min(sliceMs.size() - 1, sliceMs.size() * 99 / 100)];
        state.counters["p99_slice_ms"] = p99;
        state.counters["p99_over_budget"] = p99 / budgetMs;
    }
    state.counters["slices"] = slices / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongestSliceAgainstBudget)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
