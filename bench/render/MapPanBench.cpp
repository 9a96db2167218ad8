// One frame of a pan over the drawn map view: the camera moves and the view is painted from 20
// tiles already held in memory, with a few markers and the credit. Target: at most 2 ms.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>

#include "platform/device/MapTileSource.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/MapViewProjection.h"
#include "platform/host/HeadlessHost.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"

namespace {

using platform::MapViewProjection;

void BM_MapPanFrameOverCachedTiles(benchmark::State& state) {
    platform::FrameLoop::instance().reset();
    platform::HeadlessHost host(640, 1136);
    platform::MapViewDesktop map(host.stagePointer(), {});
    map.setTileSource({"bench://{z}/{x}/{y}.png", 0, 19, "Map data: bench"});
    map.create({0, 226, 640, 910});
    constexpr double latitude = 40.746, longitude = -74.002, zoom = 15;
    map.setCenter(latitude, longitude, zoom);

    // The tiles the view shows while the pan runs: a 4 x 5 block around the centre.
    const platform::Point centre = MapViewProjection::toWorld(latitude, longitude, zoom);
    const int firstX = static_cast<int>((centre.x - 320) / 256);
    const int firstY = static_cast<int>((centre.y - 455) / 256);
    int held = 0;
    for (int y = firstY; y < firstY + 5; ++y)
        for (int x = firstX; x < firstX + 4; ++x, ++held)
            map.tiles().insert(
                {15, x, y}, platform::PixelData::create(256, 256, platform::Transparency::Opaque,
                                                        0xFFE0DCD0u + static_cast<unsigned>(held)));
    for (int i = 0; i < 8; ++i)
        map.addMarker({"m" + std::to_string(i), latitude + 0.001 * (i - 4),
                       longitude + 0.0012 * (i % 3), "Gallery", "", ""});

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cairo = cairo_create(surface);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 60 pixels, so the same 20 tiles stay in view.
        const double shift = (step++ % 30 - 15) * 2.0;
        const auto place =
            MapViewProjection::fromWorld({centre.x + shift, centre.y + shift / 2}, zoom);
        map.setCenter(place.latitude, place.longitude, zoom);
        map.paintFrame(cairo);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = static_cast<double>(map.tiles().heldCount());
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    platform::FrameLoop::instance().reset();
}
BENCHMARK(BM_MapPanFrameOverCachedTiles)->Unit(benchmark::kMillisecond);

}  // namespace
