// The picture cache's hit path: a tile asks for a picture the cache holds; the announcement,
// the tile's own copy of the pixels and its cover crop all happen inside the request.
#include <benchmark/benchmark.h>

#include "bench/ui/BenchPictures.h"
#include "main/lx/Image.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace {

// Fixture for both benchmarks: all the loading is done in the constructor, so the timed loops
// start with picture 0 in the cache and a tile on the stage.
class CacheHit {
public:
    CacheHit() : host_(640, 1136) {
        benchpictures::loadToolkitDesign();
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&fake_);
        ImagesLoader::reset();
        benchpictures::servePictures(fake_, 1);
        ImagesLoader::loadImage(benchpictures::pictureUrl(0));
        // At most 60 frames are run for the answer to arrive. If that is not enough nothing is
        // raised here, and ready() reports it.
        for (int i = 0; i < 60 && !ImagesLoader::isLoaded(benchpictures::pictureUrl(0)); ++i)
            host_.step();
        tile_ = platform::DesignLibrary::instance().build<Image>("Image");
        host_.stage().addChild(tile_);
    }
    // The body runs before the members are destroyed, so the shared client, cache and loop are
    // reset while host_ and fake_, whose address the client was given, still exist.
    ~CacheHit() {
        tile_.reset();
        ImagesLoader::reset();
        platform::HttpClient::instance().reset();
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }
    bool ready() const { return ImagesLoader::isLoaded(benchpictures::pictureUrl(0)) && tile_; }
    Image& tile() { return *tile_; }

private:
    platform::HeadlessHost host_;
    platform::FakeHttpTransport fake_;
    std::shared_ptr<Image> tile_;
};

void BM_TileOnALoadedPicture(benchmark::State& state) {
    CacheHit hit;
    // No return is needed: after this call the library does not enter the loop below, so tile() is
    // not dereferenced when the tile is null.
    if (!hit.ready()) state.SkipWithError("the picture did not arrive");
    Image::Sizing sizing = state.range(0) ? Image::Sizing::Cover : Image::Sizing::OwnSize;
    for (auto _ : state) {
        hit.tile().init(benchpictures::pictureUrl(0), sizing);
        benchmark::DoNotOptimize(hit.tile().imageBitmap());
    }
    state.SetLabel(sizing == Image::Sizing::Cover ? "cover crop to 290 x 220" : "own size");
}
// Argument 1 gives the cover crop and 0 the picture's own size.
BENCHMARK(BM_TileOnALoadedPicture)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Times getImage alone on the cached picture, without a tile's init around it.
void BM_TakeACopy(benchmark::State& state) {
    CacheHit hit;
    if (!hit.ready()) state.SkipWithError("the picture did not arrive");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImagesLoader::getImage(benchpictures::pictureUrl(0)));
    state.SetLabel("600 x 450 picture");
}
BENCHMARK(BM_TakeACopy)->Unit(benchmark::kMicrosecond);

}  // namespace
