#include <benchmark/benchmark.h>

#include "demo/src/PictureMaker.h"

namespace {

// One artwork of each of the 30 artists in turn, so the time is that of an average manner.
demo::PictureSpec artwork(int width, int height, int index) {
    demo::PictureSpec picture;
    picture.title = "Harbour at Dusk";
    picture.caption = "Mara Quell";
    picture.width = width;
    picture.height = height;
    picture.style = demo::PictureStyle::Artwork;
    int artist = 201 + index % 30;
    int medium = artist == 203 || artist == 222 ? 3 : 1;
    picture.works = {demo::ArtSubject{artist, medium, 7919u * std::uint32_t(index + 1)}};
    return picture;
}

void drawArtwork(benchmark::State& state) {
    int width = int(state.range(0)), height = int(state.range(1));
    int index = 0;
    for (auto _ : state) {
        auto pixels = demo::PictureMaker::draw(artwork(width, height, index++));
        benchmark::DoNotOptimize(pixels->data());
    }
}
// A tile or artwork page's picture, and the zoom viewer's full-size one.
BENCHMARK(drawArtwork)->Args({600, 450})->Args({2048, 1536})->Unit(benchmark::kMillisecond);

void drawInstallationView(benchmark::State& state) {
    int index = 0;
    for (auto _ : state) {
        demo::PictureSpec room = artwork(640, 400, index);
        room.style = demo::PictureStyle::Installation;
        room.works = {artwork(1, 1, index).works[0], artwork(1, 1, index + 1).works[0],
                      artwork(1, 1, index + 2).works[0]};
        room.people = 2;
        ++index;
        auto pixels = demo::PictureMaker::draw(room);
        benchmark::DoNotOptimize(pixels->data());
    }
}
BENCHMARK(drawInstallationView)->Unit(benchmark::kMillisecond);

}  // namespace
