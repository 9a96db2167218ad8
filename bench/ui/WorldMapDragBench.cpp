// One frame of a drag over the older guide's world map: the finger moves, the map takes one
// motion step (crossing the picture's seam on both axes every frame, so each step re-places the
// tiles of the copies around it) and the frame is rendered. Target: a median of at most 4 ms, a
// quarter of a 60 Hz frame (2.3 ms measured on a loaded 15-core machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "main/WorldMap.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace {

void BM_WorldMapDragStepAcrossTheSeam(benchmark::State& state) {
    auto& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    if (!library.hasSymbol("WorldMap"))
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    platform::FrameLoop::instance().reset();
    platform::HeadlessHost host(640, 1136);
    auto map = library.build<WorldMap>("WorldMap");
    if (!map) {
        state.SkipWithError("no WorldMap symbol");
        return;
    }
    host.stage().addChild(map);
    map->init(640, 1136, 1000, 1);
    platform::WorkerPool::pictures().waitIdle(10'000);
    host.step();
    if (!map->tilesReady()) state.SkipWithError("the tiles were not cut");
    // Pins spread over the picture, as a monument list places them.
    std::vector<std::shared_ptr<MonumentRecord>> records;
    for (int i = 0; i < 40; ++i) {
        auto record = std::make_shared<MonumentRecord>();
        record->id = i;
        record->x = 45 * i + 20;
        record->y = 29 * i + 15;
        records.push_back(record);
    }
    map->placePins(records);

    // Just inside the bottom-right bound, so each move of 80 pixels crosses the seam.
    map->_eFr(false, 600, 960);
    host.pointerDown(320, 500);
    host.step();
    bool out = true;
    std::vector<double> frameMs;
    for (auto _ : state) {
        host.pointerMove(out ? 400 : 320, out ? 580 : 500);
        out = !out;
        auto start = std::chrono::steady_clock::now();
        host.step();
        auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    host.pointerUp(320, 500);
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    }
    state.counters["tiles_shown"] = static_cast<double>(map->shownTiles().size());

    map->stopMap();
    map.reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
}
BENCHMARK(BM_WorldMapDragStepAcrossTheSeam)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
