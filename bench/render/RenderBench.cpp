#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

std::shared_ptr<PixelData> picture(int size, int seed) {
    auto pixels = PixelData::create(size, size, Transparency::Opaque, 0xFF000000);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels->setPixel(x, y,
                             0xFF000000u |
                                 static_cast<std::uint32_t>((x * 2 + seed * 40) & 0xFF) << 16 |
                                 static_cast<std::uint32_t>((y * 2) & 0xFF) << 8 |
                                 static_cast<std::uint32_t>((x + y + seed * 10) & 0xFF));
    pixels->markDirty();
    return pixels;
}

std::shared_ptr<TextField> line(const std::string& text, double size, bool bold, double y) {
    auto field = std::make_shared<TextField>();
    text::TextFormat format;
    format.family = "Lato";
    format.size = size;
    format.bold = bold;
    format.color = 0x333333;
    field->setDefaultTextFormat(format);
    field->setWidth(150);
    field->setHeight(size * 1.6);
    field->setText(text);
    field->setY(y);
    return field;
}

// A list page: 20 tiles of a picture and two lines of text, 4 across and 5 down; with more
// tiles, the rest continue below the screen.
struct ListScene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight);
    std::shared_ptr<Container> content = std::make_shared<Container>();
    FrameSurface frame{kWidth, kHeight};
    Renderer renderer;

    explicit ListScene(int tiles = 20) {
        auto background = std::make_shared<Shape>();
        background->beginFill(0xF4F4F4);
        background->drawRect(0, 0, kWidth, kHeight);
        stage->addChild(background);
        stage->addChild(content);
        for (int i = 0; i < tiles; ++i) {
            auto tile = std::make_shared<Container>();
            tile->setX(5 + (i % 4) * 158);
            tile->setY(10 + (i / 4) * 222);
            auto card = std::make_shared<Shape>();
            card->beginFill(0xFFFFFF);
            card->drawRect(0, 0, 150, 212);
            tile->addChild(card);
            auto image = std::make_shared<Bitmap>(picture(150, i), Smoothing::On);
            tile->addChild(image);
            tile->addChild(line("Exhibit number " + std::to_string(i + 1), 15, true, 156));
            tile->addChild(line("Gallery of the old town", 12, false, 182));
            content->addChild(tile);
        }
        renderer.renderStageAlways(*stage, frame);  // first layouts and caches
    }
};

void FullFrame(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        scene.renderer.renderStageAlways(*scene.stage, scene.frame);
        benchmark::DoNotOptimize(scene.frame.data());
    }
}

void ScrollStep(benchmark::State& state) {
    ListScene scene;
    double offset = 0;
    for (auto _ : state) {
        offset = offset <= -100 ? 0 : offset - 10;
        scene.content->setY(offset);
        bool drew = scene.renderer.renderStage(*scene.stage, scene.frame);
        benchmark::DoNotOptimize(drew);
    }
}

void NothingDirty(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        bool drew = scene.renderer.renderStage(*scene.stage, scene.frame);
        benchmark::DoNotOptimize(drew);
    }
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall and CPU time of one draw. On a shared machine the wall time also holds the waits for a
// core, which the thread's CPU time leaves out.
struct Spent {
    double wallMs = 0;
    double cpuMs = 0;
    Spent& operator+=(const Spent& other) {
        wallMs += other.wallMs, cpuMs += other.cpuMs;
        return *this;
    }
};

Spent spentOn(const std::function<void()>& draw) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    draw();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        threadCpuMs() - cpuStart};
}

// Two whole frames timed side by side in one run: what the second costs against the first.
void compare(benchmark::State& state, ListScene& first, ListScene& second) {
    Spent firstSpent, secondSpent;
    for (auto _ : state) {
        firstSpent += spentOn([&] { first.renderer.renderStageAlways(*first.stage, first.frame); });
        secondSpent +=
            spentOn([&] { second.renderer.renderStageAlways(*second.stage, second.frame); });
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["base_ms"] = firstSpent.wallMs / frames;
    state.counters["measured_ms"] = secondSpent.wallMs / frames;
    state.counters["ratio"] = secondSpent.wallMs / firstSpent.wallMs;
    state.counters["cpu_ratio"] = secondSpent.cpuMs / firstSpent.cpuMs;
}

// The 20 tiles faded to half against the same tiles opaque. Target: a ratio of at most 1.5.
void FadedFrame(benchmark::State& state) {
    ListScene opaque, faded;
    faded.content->setAlpha(0.5);
    faded.renderer.renderStageAlways(*faded.stage, faded.frame);
    compare(state, opaque, faded);
}

// 200 tiles of which 180 lie below the screen against 20 tiles. Target: a ratio of at most 1.3.
void CulledFrame(benchmark::State& state) {
    ListScene twenty, twoHundred(200);
    compare(state, twenty, twoHundred);
}

// A spinner turning over an unchanged page: each frame repaints the spinner's own rectangle, and
// repainted_px counts what was painted.
// Target: at least 20 times cheaper than a whole frame.
void SpinnerFrame(benchmark::State& state) {
    ListScene page;
    auto spinner = std::make_shared<Shape>();
    spinner->lineStyle(4, 0xF15B29);
    spinner->moveTo(0, -16);
    spinner->curveTo(16, -16, 16, 0);
    spinner->setX(320);
    spinner->setY(560);
    page.stage->addChild(spinner);
    page.renderer.renderStage(*page.stage, page.frame);
    Spent whole, spinning;
    double pixels = 0;
    for (auto _ : state) {
        whole += spentOn([&] { page.renderer.renderStageAlways(*page.stage, page.frame); });
        spinning += spentOn([&] {
            spinner->setRotation(spinner->rotation() + 30);
            page.renderer.renderStage(*page.stage, page.frame);
        });
        pixels += static_cast<double>(page.renderer.repaintedPixels());
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["whole_ms"] = whole.wallMs / frames;
    state.counters["spinner_ms"] = spinning.wallMs / frames;
    state.counters["cheaper_by"] = whole.wallMs / spinning.wallMs;
    state.counters["cpu_cheaper_by"] = whole.cpuMs / spinning.cpuMs;
    state.counters["repainted_px"] = pixels / frames;
    state.counters["frame_px"] = kWidth * kHeight;
}

// Medians over repetitions, in milliseconds per frame.
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(NothingDirty)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(FadedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(CulledFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SpinnerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
