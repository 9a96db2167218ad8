/*
 * Lets the base gallery lay itself out first, then paints the background shape opaque black.
 */
#include "main/GalleryLX.h"

void GalleryLX::init(double width, double height, double visibleHeight, double scale) {
    Gallery::init(width, height, visibleHeight, scale);
    if (backgroundShape()) paintRect(*backgroundShape(), 0x000000, 1, width, height);
}
