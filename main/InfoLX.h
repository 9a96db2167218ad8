#pragma once

#include "main/Info.h"

// The information page on a black page, its text block right under the picture.
class InfoLX : public Info {
public:
    InfoLX();
    void init(double width, double height, double visibleHeight, double scale) override;
};
