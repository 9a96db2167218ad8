#include "main/lx/GalleryInfo.h"

GalleryInfo::GalleryInfo() : StandInPage("Gallery information") {}

void GalleryInfo::build(const platform::XmlNode& configuration) {
    record("build", {describe(configuration)});
    if (built_) return;
    built_ = true;
    configuration_ = configuration;
}

void GalleryInfo::reset() {
    record("reset");
    built_ = false;
}

void GalleryInfo::setPaid(bool paid) {
    record("setPaid", {describe(paid)});
    paid_ = paid;
}
