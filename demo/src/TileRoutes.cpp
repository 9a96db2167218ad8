#include "demo/src/TileRoutes.h"

#include <memory>

#include "demo/src/CityMap.h"
#include "demo/src/Numbers.h"
#include "demo/src/PictureMaker.h"
#include "demo/src/TilePainter.h"

namespace demo {

void TileRoutes::add(Router& router, DemoServices& services) {
    std::string error;
    std::shared_ptr<const CityMap> city =
        CityMap::load(services.options.dataDirectory + "/city-map.json", error);
    router.add(Method::Get, "/tiles/([0-9]{1,2})/([0-9]{1,8})/([0-9]{1,8})\\.png", "map/tiles/src",
               [&services, city](RequestContext& request) {
                   const auto z = Numbers::parseInt(request.capture(0));
                   const auto x = Numbers::parseInt(request.capture(1));
                   const auto y = Numbers::parseInt(request.capture(2));
                   if (!city || !z || !x || !y || !city->covers(*z, *x, *y))
                       return Answer::notFound("No such tile.");
                   const std::string key = "tile/" + std::to_string(*z) + "/" + std::to_string(*x) +
                                           "/" + std::to_string(*y);
                   std::string bytes = services.pictures.get(key, [&] {
                       auto pixels = TilePainter::draw(*city, *z, *x, *y);
                       return pixels->isEmpty() ? std::string()
                                                : PictureMaker::encode(*pixels, PictureFormat::Png);
                   });
                   if (bytes.empty()) return Answer::error(500, "The tile could not be drawn.");
                   return Answer::bytes(std::move(bytes), "image/png");
               });
}

}  // namespace demo
