// 60 pictures answered together, on the real clock: how long the longest UI-thread frame is while
// they are decoded and reduced on the pool, and how long until every one is announced.
// Targets: the longest frame at most 4 ms, all 60 shown within 150 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// With an argument of 1 every picture is also cut for its tile and taken, as the tiles do.
void BM_SixtyPicturesArriving(benchmark::State& state) {
    const bool cut = state.range(0) == 1;
    auto& loop = platform::FrameLoop::instance();
    platform::FakeHttpTransport fake;
    benchpictures::servePictures(fake, kPictures);
    double longestFrameMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loop.reset();
        loop.setClock(nullptr);
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&fake);
        ImagesLoader::reset();
        // Tiles of a phone list: the pictures are reduced to cover 320 x 320.
        ImagesLoader::setLargestPictureSize(320, 320);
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

        auto start = std::chrono::steady_clock::now();
        while (announced < kPictures && msSince(start) < 5000) {
            auto frameStart = std::chrono::steady_clock::now();
            loop.frame();
            longestFrameMs = std::max(longestFrameMs, msSince(frameStart));
            // A 240 Hz pace: announcements wait for the next frame, so frames must keep coming.
            std::this_thread::sleep_for(std::chrono::microseconds(4000));
        }
        totalMs = std::max(totalMs, msSince(start));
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

}  // namespace
