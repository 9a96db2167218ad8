#include "main/lx/GalleriesMap.h"

GalleriesMap::GalleriesMap() : StandInPage("Map") {}

void GalleriesMap::build(const platform::XmlNode& section, double delay) {
    record("build", {describe(section), describe(delay)});
}

void GalleriesMap::setSection(int tab) {
    record("setSection", {describe(tab)});
    section_ = tab;
}

bool GalleriesMap::setState(const std::string& state) {
    record("setState", {state});
    if (state == state_) return false;
    state_ = state;
    return true;
}

bool GalleriesMap::shareMap(int mapId) {
    record("shareMap", {describe(mapId)});
    if (mapId == sharedMapId_) return false;
    sharedMapId_ = mapId;
    return true;
}
