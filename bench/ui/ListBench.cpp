// The lists: a 200 KB page taken in with 50 cards and their picture cuts (target: one 60 Hz
// frame, 16.7 ms); a scroll frame of 60 cards while their pictures arrive (target: 2 ms);
// Home from buildHome to its first frame with cards from the demo server (target: 250 ms, the
// waits for the socket excluded); Home's cards when the server's titles run to 20,000
// characters (target: its longest frame within one 60 Hz frame, 16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/ui/BenchPictures.h"
#include "main/lx/Home2.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/XmlDocument.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/DemoServerProcess.h"
#include "ui/ImagesLoader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The design is loaded once per process: the static's initialiser runs on the first call, and
// later calls return at once, however often a benchmark function is entered. The classes are
// registered before the folder is read, and the missing symbols are added after it.
void loadAppDesign() {
    static bool loaded = [] {
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        ShellClasses::addMissingSymbols(library);
        return true;
    }();
    (void)loaded;
}

// A list page of `count` exhibits with pictures, padded with long excerpts to about `bytes`.
std::string listPage(int count, std::size_t bytes) {
    // 200 * 1024 bytes over 50 cards gives 4096 letters of excerpt each. The other fields come on
    // top, so the page is somewhat longer than asked. A count of 0 would divide by zero.
    const std::size_t padding = bytes / static_cast<std::size_t>(count);
    std::string text = R"({"data":[)";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each item but the first, which leaves none trailing before the
        // closing bracket.
        if (i) text += ",";
        text += R"({"id":)" + std::to_string(100 + i) + R"(,"title":"Exhibit )" +
                std::to_string(i) + R"(","excerpt":")" + std::string(padding, 'x') +
                R"(","image":{"src":")" + benchpictures::pictureUrl(i) + R"("},"locked":0})";
    }
    return text + "]}";
}

// The parse result is dereferenced unchecked, so the literal must stay well-formed XML. That is
// why the ampersand is written as an entity; the parsed address ends in a plain one.
platform::XmlDocument listSection() {
    return *platform::XmlDocument::parse(
        "<exhibits><src>http://list.bench/e/?page=[page]&amp;</src>"
        "<point-src>http://list.bench/e/[id]/</point-src></exhibits>");
}

platform::XmlDocument homeSection(const std::string& root) {
    return *platform::XmlDocument::parse("<home><tabs><tab>" + root +
                                         "/home/exhibits/?page=[page]&amp;</tab></tabs>"
                                         "<points><point>" +
                                         root + "/exhibits/[id]/</point></points></home>");
}

// Puts Home on the stage, sizes it and shows it, but leaves buildHome to the caller, so that each
// benchmark can time that call itself.
std::shared_ptr<Home2> shownHome(platform::HeadlessHost& host) {
    auto home = platform::DesignLibrary::instance().build<Home2>("Home2");
    host.stage().addChild(home);
    home->init(640, 1136, 1136, 1);
    home->showMe();
    return home;
}

// Home must still be on the stage. It is taken by reference so that the caller's pointer is
// emptied too, before the cache and the client are reset.
void putAwayHome(platform::HeadlessHost& host, std::shared_ptr<Home2>& home) {
    host.stage().removeChild(*home);
    home.reset();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
}

// The app's design, a fresh frame loop and picture cache, and the HTTP client on `fake`.
void startOnFakeTransport(platform::FakeHttpTransport& fake) {
    loadAppDesign();
    platform::FrameLoop::instance().reset();
    platform::HttpClient::instance().reset();
    // The client is given a bare pointer, so the caller's transport has to outlive the requests.
    platform::HttpClient::instance().setTransport(&fake);
    ImagesLoader::reset();
}

// Every card of the list took its picture.
bool allPicturesShown(const ObjectsList& list, std::size_t cards) {
    // The count is checked first because all_of is true for an empty list, which would otherwise
    // pass before a single card had come.
    return list.cards().size() == cards &&
           std::all_of(list.cards().begin(), list.cards().end(),
                       [](const auto& card) { return card->loadFinished; });
}

// Each run fills the cache and makes a new list with timing paused, then times build and the
// frames until every card has its picture.
void BM_ListPageTakenInWithCuts(benchmark::State& state) {
    constexpr int kCards = 50;
    platform::FakeHttpTransport fake;
    startOnFakeTransport(fake);
    benchpictures::servePictures(fake, kCards);
    const std::string body = listPage(kCards, 200 * 1024);
    fake.on("http://list.bench/e/", platform::FakeHttpResponse::answer(200, body));
    platform::HeadlessHost host(640, 1136);
    const platform::XmlDocument section = listSection();
    std::shared_ptr<ObjectsList> list;
    std::vector<double> takeInMs;
    double cpuMs = 0, uiCpuMs = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every picture in the cache but none cut for the cards yet, as when a list opens on
        // pictures another page loaded: the cuts are made on the pool as the cards come.
        if (list) host.stage().removeChild(*list);
        // The old list is let go before the cache is emptied and filled again for the next run.
        list.reset();
        ImagesLoader::reset();
        for (int i = 0; i < kCards; ++i)
            ImagesLoader::loadImage(benchpictures::pictureUrl(i));
        for (int i = 0; i < 300 && ImagesLoader::isLoading(benchpictures::pictureUrl(kCards - 1));
             ++i)
            host.step();
        list = platform::DesignLibrary::instance().build<ObjectsList>("ObjectsList");
        host.stage().addChild(list);
        // A window tall enough for all the cards, so that every card takes its cut.
        list->init(640, 1136, 25000, 1);
        list->showMe();
        // One frame after showMe, so that work left over from showing the list falls outside the
        // measured time.
        host.step();
        state.ResumeTiming();
        // The run is also timed by hand, because the counters need each run's own duration for the
        // median.
        const auto start = Clock::now();
        const double cpuStart = benchpictures::processCpuMs();
        const double uiCpuStart = benchpictures::threadCpuMs();
        // The answer, the cards, their cuts on the pool and the frames that show them.
        list->build(section.root(), ObjectsList::EXHIBITS);
        // Waits for both the page and the pictures. The limit of 100 frames lets a run that gets
        // stuck end with the error below rather than hang.
        for (int i = 0; i < 100 && (list->loading() || !allPicturesShown(*list, kCards)); ++i) {
            host.step();
            ++frames;
        }
        cpuMs += benchpictures::processCpuMs() - cpuStart;
        uiCpuMs += benchpictures::threadCpuMs() - uiCpuStart;
        takeInMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!allPicturesShown(*list, kCards))
            state.SkipWithError("the page or its pictures were not taken in");
    }
    // Sorted, the element at size / 2 is the median; for an even number of runs it is the upper of
    // the middle two, so 4 runs give the third smallest.
    std::sort(takeInMs.begin(), takeInMs.end());
    const double runs = static_cast<double>(state.iterations());
    if (!takeInMs.empty()) state.counters["median_ms"] = takeInMs[takeInMs.size() / 2];
    // All threads' CPU time, and the UI thread's alone.
    state.counters["cpu_ms"] = cpuMs / runs;
    // What cpu_ms has beyond this was spent on other threads, the picture pool among them.
    state.counters["ui_cpu_ms"] = uiCpuMs / runs;
    state.counters["frames"] = frames / runs;
    state.counters["page_bytes"] = static_cast<double>(body.size());
    // The list is null if the loop body never ran.
    if (list) host.stage().removeChild(*list);
    list.reset();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    platform::FrameLoop::instance().reset();
}
BENCHMARK(BM_ListPageTakenInWithCuts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Here one iteration is one frame. Rebuilding the list and flicking it happen with timing paused,
// in between the measured frames.
void BM_ListScrollFrameWhilePicturesArrive(benchmark::State& state) {
    loadAppDesign();
    platform::FrameLoop::instance().reset();
    platform::FakeHttpTransport fake;
    platform::HttpClient::instance().reset();
    platform::HttpClient::instance().setTransport(&fake);
    for (int i = 0; i < 60; ++i) {
        auto answer = platform::FakeHttpResponse::answer(200, benchpictures::photoPng(600, 450, i));
        // The delays spread the answers out: picture 0 has none, picture 1 has 40 ms and picture
        // 59 has 2360 ms, so they keep landing during the scroll.
        answer.delayMs = 40.0 * i;
        fake.on(benchpictures::pictureUrl(i), answer);
    }
    fake.on("http://list.bench/e/", platform::FakeHttpResponse::answer(200, listPage(60, 30000)));
    platform::HeadlessHost host(640, 1136);
    auto list = platform::DesignLibrary::instance().build<ObjectsList>("ObjectsList");
    host.stage().addChild(list);
    // The window is as high as the stage, unlike the 25000 of the page benchmark, so the 60 cards
    // have to be scrolled.
    list->init(640, 1136, 1136, 1);
    list->showMe();
    const platform::XmlDocument section = listSection();
    // Starts again from an empty cache and an empty list. It waits for the page only; the pictures
    // are left to arrive during the measured frames.
    auto rebuild = [&] {
        ImagesLoader::reset();
        list->reset();
        list->build(section.root(), ObjectsList::EXHIBITS);
        for (int i = 0; i < 60 && list->loading(); ++i)
            host.step();
    };
    bool upwards = true;
    // A drag of five moves, 16 ms apart and 60 pixels each: from 900 up to 600, or from 300 down
    // to 600. The direction flips after each drag, so the list swings back and forth instead of
    // staying at one end.
    auto flick = [&] {
        const double from = upwards ? 900 : 300;
        const double step = upwards ? -60 : 60;
        host.pointerDown(320, from);
        for (int i = 1; i <= 5; ++i) {
            host.advance(16);
            host.pointerMove(320, from + step * i);
        }
        host.pointerUp(320, from + step * 5);
        upwards = !upwards;
    };
    // The first page and the first flick come before the loop, so the first measured frame already
    // has cards.
    rebuild();
    flick();
    std::vector<double> frameMs;
    int frames = 0;
    for (auto _ : state) {
        // A new flick is due once the list's tween has ended, which keeps still frames out of the
        // samples. Every 150th frame also rebuilds, and flicks whether or not a tween is running.
        if (++frames % 150 == 0 || !platform::Tween::isTweening(list->points_mc.get())) {
            state.PauseTiming();
            // Pictures keep arriving: after a while the cache starts again.
            if (frames % 150 == 0) rebuild();
            flick();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        host.step();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        // With 200 samples this is index 180. For a list that is not empty, size * 9 / 10 stays
        // below size.
        state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    }
    host.stage().removeChild(*list);
    list.reset();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    // The last flick may still be tweening when the loop ends.
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
}
BENCHMARK(BM_ListScrollFrameWhilePicturesArrive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildHomeToFirstFrameWithCards(benchmark::State& state) {
    loadAppDesign();
    shelltest::DemoServerProcess server;
    // Port 0 means the server is not running. Returning here is simple because the host and Home
    // have not been made yet.
    if (server.port() == 0) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    platform::FrameLoop::instance().reset();
    platform::HttpClient::instance().reset();
    // No fake this time: the answers come from the demo server's process.
    platform::HttpClient::instance().setTransport(nullptr);
    platform::HeadlessHost host(640, 1136);
    const platform::XmlDocument section = homeSection(server.url("/api"));
    auto home = shownHome(host);
    std::vector<double> spentMs;
    for (auto _ : state) {
        state.PauseTiming();
        // One Home serves all the runs, so its cards and the cache are emptied first; otherwise
        // cardsShown could be true from the start.
        home->reset();
        ImagesLoader::reset();
        state.ResumeTiming();
        double waited = 0;
        const auto start = Clock::now();
        home->buildHome(section.root());
        // The cards are in; their pictures follow on later frames.
        auto cardsShown = [&] { return !home->cards().empty(); };
        // Each round sleeps at least 0.5 ms, so the limit amounts to at least 10 seconds of
        // waiting for the server.
        for (int i = 0; i < 20000 && !cardsShown(); ++i) {
            host.step();
            // The sleep is measured rather than taken as 0.5 ms, since a sleep may overrun and the
            // excess would count as Home's own time.
            const auto pause = Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            waited += std::chrono::duration<double, std::milli>(Clock::now() - pause).count();
        }
        // One more frame with the cards in place, counted in the time.
        host.step();
        const double total =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // If the run took 180 ms and 60 ms of that were sleeps, 120 ms are recorded.
        spentMs.push_back(total - waited);
        if (!cardsShown()) state.SkipWithError("Home showed no cards");
    }
    std::sort(spentMs.begin(), spentMs.end());
    if (!spentMs.empty()) state.counters["median_ms"] = spentMs[spentMs.size() / 2];
    putAwayHome(host, home);
}
BENCHMARK(BM_BuildHomeToFirstFrameWithCards)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A title of `characters` characters in words of 3 to 11 letters, as a broken server might send.
std::string longTitle(std::size_t characters) {
    std::string text;
    // Word lengths go round from 3 to 11 and the letters from A to Z, so the text starts AAA BBBB
    // CCCCC. The spaces give the text layout places to break lines.
    for (std::size_t word = 0; text.size() < characters; ++word) {
        if (!text.empty()) text += ' ';
        text += std::string(3 + word % 9, static_cast<char>('A' + word % 26));
    }
    // The last word may overshoot; this cuts the text to the exact length.
    text.resize(characters);
    return text;
}

void BM_HomeCardsWithTwentyThousandCharacterTitles(benchmark::State& state) {
    platform::FakeHttpTransport fake;
    startOnFakeTransport(fake);
    constexpr int kCards = 10;
    benchpictures::servePictures(fake, kCards);
    // All ten cards share this title, so the page carries about 200,000 characters of titles.
    const std::string title = longTitle(20000);
    std::string page = R"({"data":[)";
    for (int i = 0; i < kCards; ++i) {
        if (i) page += ",";
        page += R"({"id":)" + std::to_string(100 + i) + R"(,"title":")" + title +
                R"(","image":{"src":")" + benchpictures::pictureUrl(i) + R"("},"locked":0})";
    }
    page += "]}";
    fake.on("http://home.bench/home/exhibits/", platform::FakeHttpResponse::answer(200, page));
    platform::HeadlessHost host(640, 1136);
    const platform::XmlDocument section = homeSection("http://home.bench");
    auto home = shownHome(host);
    std::vector<double> longestMs;
    for (auto _ : state) {
        state.PauseTiming();
        home->reset();
        ImagesLoader::reset();
        state.ResumeTiming();
        home->buildHome(section.root());
        // Only the frames count here; the call to buildHome above is left out of the longest
        // frame.
        double longest = 0;
        // Stops as soon as all ten cards are there, so later frames, in which pictures may still
        // arrive, are not measured.
        for (int i = 0; i < 100 && home->cards().size() < kCards; ++i) {
            const auto start = Clock::now();
            host.step();
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        longestMs.push_back(longest);
        if (home->cards().size() < kCards) state.SkipWithError("Home showed too few cards");
    }
    std::sort(longestMs.begin(), longestMs.end());
    // The median of the runs' longest frames, not the worst of all: runs of 9, 12 and 30 ms report
    // 12.
    if (!longestMs.empty()) state.counters["longest_frame_ms"] = longestMs[longestMs.size() / 2];
    putAwayHome(host, home);
}
BENCHMARK(BM_HomeCardsWithTwentyThousandCharacterTitles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
