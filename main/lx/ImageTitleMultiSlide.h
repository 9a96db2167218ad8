#pragma once

#include <memory>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"

// One slide of the picture slider: the item's `image` record, its picture once in, and a
// transparent window-sized background that makes every slide the window's width.
class ImageTitleMultiSlide : public platform::Container {
public:
    ImageTitleMultiSlide(platform::XmlNode conf, double width, double height);

    // The slide's record and the fields read from it.
    platform::XmlNode conf;
    std::string path;
    bool locked = false;
    // The answer item the slide was built from; null for a slide given as XML.
    platform::JsonValue fullData;

    std::shared_ptr<platform::Shape> bg;
    std::shared_ptr<platform::Bitmap> bmp;

    void setPicture(std::shared_ptr<platform::Bitmap> picture);
};
