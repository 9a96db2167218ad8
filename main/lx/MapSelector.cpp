#include "main/lx/MapSelector.h"

MapSelector::MapSelector() : StandInOverlay("Map editor") {}

void MapSelector::setExhibit(int id) {
    record("setExhibit", {describe(id)});
    exhibit_ = id;
}

void MapSelector::build(const platform::XmlNode& section, bool sharedMode) {
    record("build", {describe(section), describe(sharedMode)});
}

void MapSelector::showExhibits(const platform::JsonValue& report) {
    record("showExhibits", {report.dump()});
}
