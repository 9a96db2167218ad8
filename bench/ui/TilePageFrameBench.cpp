// One frame of a scrolling page of 60 picture tiles while a kinetic throw runs: the tween step,
// the per-frame hooks and the drawing of the visible tiles. Target: a median of at most 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/ui/BenchPictures.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/TilePage.h"
#include "ui/ImagesLoader.h"

namespace {

constexpr int kTiles = 60;

// Each sample is the wall time of a single host.step(), taken with a separate clock, because the
// library's own figure is a mean over iterations and cannot give a median.
void BM_TilePageFrameDuringThrow(benchmark::State& state) {
    benchpictures::loadToolkitDesign();
    // These singletons outlive one benchmark run, so they are cleared here and again at the end.
    platform::FrameLoop::instance().reset();
    platform::FakeHttpTransport fake;
    platform::HttpClient::instance().reset();
    platform::HttpClient::instance().setTransport(&fake);
    ImagesLoader::reset();
    benchpictures::servePictures(fake, kTiles);

    platform::HeadlessHost host(640, 1136);
    std::vector<tilepage::TilePage::Item> items;
    for (int i = 0; i < kTiles; ++i)
        items.push_back({benchpictures::pictureUrl(i), "Artwork " + std::to_string(i + 1)});
    auto page = std::make_shared<tilepage::TilePage>(items);
    host.stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    page->loadTiles();
    // At most 600 steps, so that a picture which does not load leads to the skip below instead of
    // an endless wait.
    for (int i = 0; i < 600 && page->loadedCount() < kTiles; ++i)
        host.step();
    host.advance(500);
    if (page->loadedCount() < kTiles) state.SkipWithError("the pictures did not arrive");

    // Flicks up and down the page, so every measured frame moves the content.
    bool upwards = true;
    auto flick = [&] {
        // Upwards runs from 900 to 650 and downwards from 300 to 550: 250 pixels in five moves of
        // 16 ms.
        double from = upwards ? 900 : 300;
        double step = upwards ? -50 : 50;
        host.pointerDown(320, from);
        for (int i = 1; i <= 5; ++i) {
            host.advance(16);
            host.pointerMove(320, from + step * i);
        }
        host.pointerUp(320, from + step * 5);
        upwards = !upwards;
    };
    std::vector<double> frameMs;
    flick();
    for (auto _ : state) {
        // When a throw has run out, the next flick is made with the timer paused, so its own
        // pointer events and host time stay out of the figures.
        if (!platform::Tween::isTweening(page->points_mc.get())) {
            state.PauseTiming();
            flick();
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        host.step();
        auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    // After a skip the loop body does not run, which leaves no samples to index.
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        // Multiplying before dividing keeps the index below the size: 10 samples give 9, a single
        // one gives 0.
        state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    }

    page.reset();
    ImagesLoader::reset();
    // The client was handed the address of the local fake, so it is reset before fake goes out of
    // scope.
    platform::HttpClient::instance().reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
}
BENCHMARK(BM_TilePageFrameDuringThrow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
