/*
 * Builds a slide from its record and swaps its picture; the background is added first, so a
 * picture lies above it, and a new picture replaces the old one.
 */
#include "main/lx/ImageTitleMultiSlide.h"

ImageTitleMultiSlide::ImageTitleMultiSlide(platform::XmlNode node, double width, double height)
    : conf(std::move(node)) {
    path = conf.attribute("src");
    locked = conf.attribute("locked") == "1";
    bg = std::make_shared<platform::Shape>();
    bg->beginFill(0x000000, 0);
    bg->drawRect(0, 0, width, height);
    bg->endFill();
    addChild(bg);
}

void ImageTitleMultiSlide::setPicture(std::shared_ptr<platform::Bitmap> picture) {
    if (bmp) removeChild(*bmp);
    bmp = std::move(picture);
    if (bmp) addChild(bmp);
}
