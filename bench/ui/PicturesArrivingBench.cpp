// 60 pictures answered together, on the real clock: how long the longest UI-thread frame is while
// they are decoded and reduced on the pool, and how long until every one is announced.
// Targets: the longest frame at most 4 ms, all 60 shown within 150 ms.
// BM_SixtyCachedPicturesCut: the 60 pictures already cached, asked again by takers of another
// frame size: the cuts are made on the pool; the longest frame and the time until all are shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "bench/ui/BenchPictures.h"
#include "platform/pixels/CoverFit.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"
#include "ui/ImagesLoader.h"

namespace {

constexpr int kPictures = 60;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A tile of the list pages, cut to cover its window.
const platform::CoverFit kTileFit{290, 220, platform::CoverFit::Align::Top,
                                  platform::CoverFit::Cut::Window};

// Frames at a 240 Hz pace until done (5 s at most; announcements wait for the next frame, so
// frames must keep coming): the milliseconds it took, the longest frame kept in longestFrameMs.
double framesUntil(const std::function<bool()>& done, double& longestFrameMs) {
    auto start = std::chrono::steady_clock::now();
    while (!done() && msSince(start) < 5000) {
        auto frameStart = std::chrono::steady_clock::now();
        platform::FrameLoop::instance().frame();
        longestFrameMs = std::max(longestFrameMs, msSince(frameStart));
        std::this_thread::sleep_for(std::chrono::microseconds(4000));
    }
    return msSince(start);
}

// A fresh loop on the real clock, an empty cache, the pictures served.
void startRun(platform::FakeHttpTransport& fake) {
    auto& loop = platform::FrameLoop::instance();
    loop.reset();
    loop.setClock(nullptr);
    platform::HttpClient::instance().reset();
    platform::HttpClient::instance().setTransport(&fake);
    ImagesLoader::reset();
    // Tiles of a phone list: the pictures are reduced to cover 320 x 320.
    ImagesLoader::setLargestPictureSize(320, 320);
}

// With an argument of 1 every picture is also cut for its tile and taken, as the tiles do.
void BM_SixtyPicturesArriving(benchmark::State& state) {
    const bool cut = state.range(0) == 1;
    auto& loop = platform::FrameLoop::instance();
    platform::FakeHttpTransport fake;
    benchpictures::servePictures(fake, kPictures);
    double longestFrameMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startRun(fake);
        int announced = 0;
        ImagesLoader::addEventListener(
            ImagesLoaderEvent::IMAGE_LOADED, [&announced, cut](platform::Event& event) {
                ++announced;
                // As a tile takes it: the cut made on the pool, or its own cut.
                if (!cut) return;
                const std::string path = ImagesLoaderEvent::path(event);
                auto picture = ImagesLoader::getFitted(path, kTileFit, ImagesLoader::Take::Remove);
                if (!picture) {
                    auto whole = ImagesLoader::getImage(path, ImagesLoader::Take::Remove);
                    if (whole)
                        benchmark::DoNotOptimize(platform::coverFit(*whole->pixelData(), kTileFit));
                }
                benchmark::DoNotOptimize(picture);
            });
        for (int i = 0; i < kPictures; ++i) {
            ImagesLoader::loadImage(benchpictures::pictureUrl(i));
            if (cut) ImagesLoader::prepareFit(benchpictures::pictureUrl(i), kTileFit);
        }
        state.ResumeTiming();

        totalMs = std::max(totalMs, framesUntil([&announced] { return announced == kPictures; },
                                                longestFrameMs));
        if (announced < kPictures) state.SkipWithError("the pictures did not all arrive");
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["all_shown_ms"] = totalMs;
    state.counters["pool_threads"] = platform::WorkerPool::pictures().threadCount();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    loop.reset();
}
BENCHMARK(BM_SixtyPicturesArriving)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

const platform::CoverFit kOtherFit{160, 120, platform::CoverFit::Align::Middle,
                                   platform::CoverFit::Cut::Window};

void BM_SixtyCachedPicturesCut(benchmark::State& state) {
    auto& loop = platform::FrameLoop::instance();
    platform::FakeHttpTransport fake;
    benchpictures::servePictures(fake, kPictures);
    double longestFrameMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startRun(fake);
        int announced = 0;
        ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                       [&announced](platform::Event&) { ++announced; });
        for (int i = 0; i < kPictures; ++i)
            ImagesLoader::loadImage(benchpictures::pictureUrl(i));
        for (int frame = 0; frame < 2000 && announced < kPictures; ++frame) {
            loop.frame();
            std::this_thread::sleep_for(std::chrono::microseconds(1000));
        }
        announced = 0;
        int taken = 0;
        ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                       [&taken](platform::Event& event) {
                                           const std::string path = ImagesLoaderEvent::path(event);
                                           if (ImagesLoader::getFitted(path, kOtherFit)) ++taken;
                                       });
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPictures; ++i)
            ImagesLoader::loadFitted(benchpictures::pictureUrl(i), kOtherFit);
        framesUntil([&taken] { return taken == kPictures; }, longestFrameMs);
        totalMs = std::max(totalMs, msSince(start));
        if (taken < kPictures) state.SkipWithError("the cuts did not all arrive");
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["all_shown_ms"] = totalMs;
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    loop.reset();
}
BENCHMARK(BM_SixtyCachedPicturesCut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
