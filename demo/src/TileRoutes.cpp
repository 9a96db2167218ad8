/*
 * Serves map tiles as PNG images under three address patterns that share one handler body and one
 * loaded city map. A request is parsed, checked against the map's coverage, and answered from the
 * picture store, with the drawing passed along as a callback.
 */
#include "demo/src/TileRoutes.h"

#include <memory>

#include "demo/src/CityMap.h"
#include "demo/src/Numbers.h"
#include "demo/src/PictureMaker.h"
#include "demo/src/TilePainter.h"

namespace demo {

void TileRoutes::add(Router& router, DemoServices& services) {
    std::string error;
    // Loaded once, when the routes are added, and shared by the three handlers. If it comes back
    // null, each tile request gets a 404.
    std::shared_ptr<const CityMap> city =
        CityMap::load(services.options.dataDirectory + "/city-map.json", error);
    // The whole tile, and its ground and its names apart (the names on a clear tile).
    const struct {
        const char* folder;
        const char* route;
        TilePainter::Layer layer;
    } layers[] = {{"", "map/tiles/src", TilePainter::Layer::All},
                  {"ground/", "map/tiles/src", TilePainter::Layer::Ground},
                  {"names/", "map/tiles/labels", TilePainter::Layer::Names}};
    for (const auto& layer : layers) {
        const std::string folder = layer.folder;
        const TilePainter::Layer kind = layer.layer;
        router.add(Method::Get, "/tiles/" + folder + "([0-9]{1,2})/([0-9]{1,8})/([0-9]{1,8})\\.png",
                   layer.route, [&services, city, folder, kind](RequestContext& request) {
                       const auto z = Numbers::parseInt(request.capture(0));
                       const auto x = Numbers::parseInt(request.capture(1));
                       const auto y = Numbers::parseInt(request.capture(2));
                       if (!city || !z || !x || !y || !city->covers(*z, *x, *y))
                           return Answer::notFound("No such tile.");
                       // The folder keeps the three layers of one tile apart. Parsed numbers are
                       // used, so "07" and "7" share a key.
                       const std::string key = "tile/" + folder + std::to_string(*z) + "/" +
                                               std::to_string(*x) + "/" + std::to_string(*y);
                       std::string bytes = services.pictures.get(key, [&] {
                           auto pixels = TilePainter::draw(*city, *z, *x, *y, kind);
                           // An empty string stands for a failed drawing and becomes the 500
                           // below.
                           return pixels->isEmpty()
                                      ? std::string()
                                      : PictureMaker::encode(*pixels, PictureFormat::Png);
                       });
                       if (bytes.empty()) return Answer::error(500, "The tile could not be drawn.");
                       return Answer::bytes(std::move(bytes), "image/png");
                   });
    }
}

}  // namespace demo
