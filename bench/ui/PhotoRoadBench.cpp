// The photo road on a 12-megapixel camera JPEG (4000 x 3000, stored upright or sideways with an
// EXIF turn), median milliseconds:
// - BM_ScaleTurnEncode: the photo as the road holds it (decoded at the decoder's reduced scale
//   for the shorter side D), scaled to D, turned a quarter and encoded at quality 93. Target: at
//   most 10 ms in all.
// - BM_ScaleTurnEncodeFullSize: the same from the whole decoded photo (a camera that hands over
//   pixels), for comparison.
// - BM_RoadFromBytes: from the JPEG's bytes: the reduced decode, the scale, the turn and the
//   encode. Target: at most 80 ms in all.
// - BM_RoadFrames: the road through a photo source on the real clock, frames at 60 Hz: the
//   longest UI-thread frame until the JPEG is made (target: at most 16.7 ms) and the time to it.
// - BM_SlicedEncodeLongestSlice: the base path's time-sliced encode of the prepared photo at the
//   road's own slice budget: its longest slice against that budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "main/Gallery.h"
#include "main/Main.h"
#include "main/PhotoPreparation.h"
#include "platform/device/HeadlessPhotoSource.h"
#include "platform/device/PhotoEvent.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"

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

// The photo as a camera writes it, at quality 90; orientation 6 when sideways.
const std::vector<std::uint8_t>& cameraJpeg(bool sideways) {
    static const std::vector<std::uint8_t> upright =
        platform::JpegEncoder::encode(*cameraPhoto(), 90);
    static const std::vector<std::uint8_t> turned = [] {
        std::vector<std::uint8_t> jpeg = upright;
        const std::vector<std::uint8_t> exif = {
            0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,    'M',  'M',
            0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
        return jpeg;
    }();
    return sideways ? turned : upright;
}

// What the road asks the decoder for: the scaled size of the upright photo.
PhotoPreparation::Size neededFor(int width, int height, unsigned side) {
    return PhotoPreparation::scaledSize(width, height, side);
}

struct Decoded {
    std::shared_ptr<platform::PixelData> pixels;
    PhotoPreparation::Size original;
};

Decoded decodeForRoad(const std::vector<std::uint8_t>& jpeg, unsigned side) {
    Decoded decoded;
    platform::ImageDecoder::readUprightSize(jpeg, decoded.original.width,
                                            decoded.original.height);
    const auto needed = neededFor(decoded.original.width, decoded.original.height, side);
    decoded.pixels = platform::ImageDecoder::decodeUpright(jpeg, needed.width, needed.height);
    return decoded;
}

void scaleTurnEncode(benchmark::State& state, const platform::PixelData& photo,
                     PhotoPreparation::Size original) {
    const auto side = static_cast<unsigned>(state.range(0));
    std::vector<double> scaleMs, turnMs, encodeMs, allMs;
    for (auto _ : state) {
        const double t0 = nowMs();
        auto scaled = PhotoPreparation::scale(photo, side, original);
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
    state.counters["all_ms"] = median(allMs);
}

void BM_ScaleTurnEncode(benchmark::State& state) {
    const Decoded decoded = decodeForRoad(cameraJpeg(false), static_cast<unsigned>(state.range(0)));
    state.counters["decoded_width"] = decoded.pixels->width();
    // Target: all_ms at most 10.
    scaleTurnEncode(state, *decoded.pixels, decoded.original);
}
BENCHMARK(BM_ScaleTurnEncode)->Arg(250)->Arg(390)->Unit(benchmark::kMillisecond);

void BM_ScaleTurnEncodeFullSize(benchmark::State& state) {
    scaleTurnEncode(state, *cameraPhoto(), {});
}
BENCHMARK(BM_ScaleTurnEncodeFullSize)->Arg(250)->Arg(390)->Unit(benchmark::kMillisecond);

// Arguments: D, and 1 for the sideways photo.
void BM_RoadFromBytes(benchmark::State& state) {
    const auto side = static_cast<unsigned>(state.range(0));
    const auto& jpeg = cameraJpeg(state.range(1) == 1);
    std::vector<double> decodeMs, allMs;
    for (auto _ : state) {
        const double t0 = nowMs();
        const Decoded decoded = decodeForRoad(jpeg, side);
        const double t1 = nowMs();
        auto prepared = PhotoPreparation::prepare(*decoded.pixels, side, decoded.original);
        benchmark::DoNotOptimize(platform::JpegEncoder::encode(*prepared, kQuality));
        const double t2 = nowMs();
        decodeMs.push_back(t1 - t0);
        allMs.push_back(t2 - t0);
    }
    state.counters["decode_ms"] = median(decodeMs);
    // Target: at most 80.
    state.counters["all_ms"] = median(allMs);
}
BENCHMARK(BM_RoadFromBytes)
    ->Args({250, 0})
    ->Args({250, 1})
    ->Args({390, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RoadFrames(benchmark::State& state) {
    const auto side = static_cast<unsigned>(state.range(0));
    const auto file = std::filesystem::temp_directory_path() / "easelry-bench-camera.jpg";
    {
        const auto& jpeg = cameraJpeg(true);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()),
                   static_cast<std::streamsize>(jpeg.size()));
    }
    auto& loop = platform::FrameLoop::instance();
    double longestFrameMs = 0;
    std::vector<double> untilJpegMs;
    for (auto _ : state) {
        loop.reset();
        loop.setClock(nullptr);
        platform::HeadlessPhotoSource camera(platform::PhotoSource::Kind::Camera);
        std::vector<std::uint8_t> sent;
        // As the road takes the photo: scaled, turned and encoded at once, on the UI thread.
        camera.addEventListener(platform::PhotoSource::SELECT, [&sent, side](platform::Event& e) {
            const auto& photo = static_cast<platform::PhotoEvent&>(e);
            auto prepared =
                PhotoPreparation::prepare(*photo.pixels, side, {photo.width, photo.height});
            sent = platform::JpegEncoder::encode(*prepared, kQuality);
        });
        camera.launch({}, [side](int width, int height) {
            const auto size = neededFor(width, height, side);
            return platform::PhotoSource::Size{size.width, size.height};
        });
        const double start = nowMs();
        camera.choose(file);
        while (sent.empty() && nowMs() - start < 5000) {
            const double frameStart = nowMs();
            loop.frame();
            longestFrameMs = std::max(longestFrameMs, nowMs() - frameStart);
            std::this_thread::sleep_for(std::chrono::microseconds(16'667));
        }
        if (sent.empty()) state.SkipWithError("the photo never arrived");
        untilJpegMs.push_back(nowMs() - start);
    }
    loop.reset();
    std::filesystem::remove(file);
    // Target: at most 16.7.
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["until_jpeg_ms"] = median(untilJpegMs);
}
BENCHMARK(BM_RoadFrames)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SlicedEncodeLongestSlice(benchmark::State& state) {
    const auto side = static_cast<unsigned>(state.range(0));
    const Decoded decoded = decodeForRoad(cameraJpeg(false), side);
    auto prepared = PhotoPreparation::prepare(*decoded.pixels, side, decoded.original);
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
