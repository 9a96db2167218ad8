#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The stand-in for the image-search service: a JPEG in (multipart part "image", or the raw
// body), found or not found out. Answers lined up through the control interface come first;
// otherwise the photo is compared with every artwork's picture.
class ImageSearchRoutes {
public:
    static void add(Router& router, DemoServices& services);
};

}  // namespace demo
