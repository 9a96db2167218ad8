// An exhibit answer taken in and the page drawn: the record request answered, the panel filled
// (title, artist labels, gallery label, date line, description), the cached picture placed and
// one frame rendered. Target: a median of at most 8.3 ms, one frame at 120 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/ui/BenchPictures.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace {

// The image address equals pictureUrl(0), the one picture that servePictures(fake, 1) registers.
constexpr const char* kAnswer = R"({"code":200,"data":{"id":101,"title":"Light and Matter",
 "image":{"src":"http://pictures.bench/p0.png"},"opening_date":"2025-05-03",
 "closing_date":"2025-06-29 18:00",
 "description":"<p>Ten painters on <b>northern light</b>, from dawn studies to nocturnes.</p>",
 "artists":[{"id":201,"name":"Mara Quell"},{"id":202,"name":"Ivo Tarn"},
            {"id":203,"name":"Lena Okafor"}],
 "gallery":{"id":3,"title":"North Hall Gallery"},"liked":1,"on_map":1,"artworks_count":5}})";

void BM_ExhibitAnswerTakenInAndDrawn(benchmark::State& state) {
    // The frame loop, HTTP client and image loader are shared by the whole process, so they are
    // reset before the run and again at its end.
    platform::FrameLoop::instance().reset();
    auto services = platform::HeadlessServices::install();
    auto& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    // The benchmark library may call this function several times while it settles the iteration
    // count, and the designs need loading only once.
    if (!library.hasSymbol("ExhibitInfo"))
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    platform::FakeHttpTransport fake;
    platform::HttpClient::instance().reset();
    platform::HttpClient::instance().setTransport(&fake);
    ImagesLoader::reset();
    benchpictures::servePictures(fake, 1);
    fake.on("http://records.bench/", platform::FakeHttpResponse::answer(200, kAnswer));

    platform::HeadlessHost host(640, 1136);
    auto page = library.build<ExhibitInfo>("ExhibitInfo");
    if (!page) {
        state.SkipWithError("no exhibit page design");
        return;
    }
    host.stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    page->showMe();
    // The picture is in the cache before the measured loads, as after a first visit.
    page->build("http://records.bench/0/");
    // Steps the host until the picture is there, giving up after 300 steps.
    for (int i = 0; i < 300 && !page->picture(); ++i)
        host.step();
    // An empty title means that not even the record came. After SkipWithError the measured loop
    // runs no iterations, but the cleanup below still does.
    if (!page->picture()) {
        state.SkipWithError(page->title_txt->text().empty() ? "the record did not arrive"
                                                            : "the picture did not arrive");
    }

    std::vector<double> frameMs;
    // Starts at 1 because the warm-up loaded /0/. The addresses then go /1/, /0/, /1/, so each
    // load asks for a different one than the load before.
    int record = 1;
    for (auto _ : state) {
        const std::string url = "http://records.bench/" + std::to_string(record++ % 2) + "/";
        auto start = std::chrono::steady_clock::now();
        page->build(url);
        // The steps taken while the page is loading belong to the measured time, up to ten of
        // them, and so does the single frame drawn afterwards.
        for (int i = 0; i < 10 && page->loading(); ++i)
            host.step();
        host.frame();
        auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (page->title_txt->text().empty()) state.SkipWithError("the record was not shown");
    }
    std::sort(frameMs.begin(), frameMs.end());
    // Empty when the run was skipped. Otherwise both indexes stay in range: ten samples give index
    // 5 for the median and 9 for the 90th percentile.
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    }
    // The page leaves the stage and its local handle is dropped before the shared services are
    // reset.
    host.stage().removeChildren();
    page.reset();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
}
// At least two seconds of measuring gives the median and percentile more samples.
BENCHMARK(BM_ExhibitAnswerTakenInAndDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
