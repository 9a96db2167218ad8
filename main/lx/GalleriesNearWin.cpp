#include "main/lx/GalleriesNearWin.h"

GalleriesNearWin::GalleriesNearWin() : StandInPage("Galleries near you") {}

void GalleriesNearWin::build(const std::string& url) {
    record("build", {url});
    url_ = url;
}
