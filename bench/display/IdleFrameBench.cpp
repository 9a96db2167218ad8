#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// The app's tree at Home: 45 pages built at start, one shown, about 2,700 objects in all (rows of
// a background, an icon and a picture in nested containers).
struct AppTree {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 1136);
    std::vector<std::shared_ptr<Container>> pages;
    std::shared_ptr<Shape> shownLeaf;
    std::shared_ptr<PixelData> shownPixels;

    AppTree() {
        for (int p = 0; p < 45; ++p) {
            auto page = std::make_shared<Container>();
            for (int r = 0; r < 15; ++r) {
                auto row = std::make_shared<Container>();
                auto background = std::make_shared<Shape>();
                background->beginFill(0xFFFFFF);
                background->drawRect(0, 0, 640, 70);
                auto pixels = PixelData::create(40, 40);
                auto picture = std::make_shared<Bitmap>(pixels);
                row->addChild(background);
                row->addChild(std::make_shared<Bitmap>(PixelData::create(20, 20)));
                row->addChild(picture);
                row->setY(r * 70);
                page->addChild(row);
                if (p == 0 && r == 3) {
                    shownLeaf = background;
                    shownPixels = pixels;
                }
            }
            page->setVisible(p == 0);
            stage->addChild(page);
            pages.push_back(page);
        }
        stage->frameRendered();
    }
};

// What the host asks before every frame when nothing moved.
void BM_IdleFrameCheck(benchmark::State& state) {
    AppTree tree;
    for (auto _ : state) benchmark::DoNotOptimize(tree.stage->needsRender());
}
BENCHMARK(BM_IdleFrameCheck)->Unit(benchmark::kMicrosecond);

// The walk that check once was: every object asked whether its pixels changed behind its back.
void BM_WholeTreeWalk(benchmark::State& state) {
    AppTree tree;
    for (auto _ : state) {
        tree.stage->revalidate();
        benchmark::DoNotOptimize(tree.stage->isDirty());
    }
}
BENCHMARK(BM_WholeTreeWalk)->Unit(benchmark::kMicrosecond);

// A picture written on the shown page, then the check and the end of the frame.
void BM_ShownPictureChangedFrameCheck(benchmark::State& state) {
    AppTree tree;
    for (auto _ : state) {
        tree.shownPixels->markDirty();
        benchmark::DoNotOptimize(tree.stage->needsRender());
        tree.stage->frameRendered();
    }
}
BENCHMARK(BM_ShownPictureChangedFrameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
