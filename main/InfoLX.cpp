#include "main/InfoLX.h"

InfoLX::InfoLX() {
    // Class-wide: every information page loses the gap from here on.
    Info::iDY = 0;
}

void InfoLX::init(double width, double height, double visibleHeight, double scale) {
    Info::init(width, height, visibleHeight, scale);
    if (backgroundShape()) paintRect(*backgroundShape(), 0x000000, 1, width, height);
}
