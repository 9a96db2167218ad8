#pragma once

#include "main/Gallery.h"

// The photo list on a black page.
class GalleryLX : public Gallery {
public:
    void init(double width, double height, double visibleHeight, double scale) override;
};
