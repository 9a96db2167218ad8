#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"

// Stand-in of the user-map editor overlay: keeps the exhibit it was given and records its calls.
class MapSelector : public StandInOverlay {
public:
    MapSelector();

    void setExhibit(int id);
    void build(const platform::XmlNode& section, bool sharedMode = false);
    void showExhibits(const platform::JsonValue& report);
    int exhibit() const { return exhibit_; }

private:
    int exhibit_ = -1;
};
