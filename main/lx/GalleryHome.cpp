#include "main/lx/GalleryHome.h"

GalleryHome::GalleryHome() : StandInPage("Gallery home") {}

void GalleryHome::build(const platform::JsonValue& record) {
    record_ = record;
    this->record("build", {record.dump()});
}

void GalleryHome::visitGallery(const platform::JsonValue& record,
                               const platform::JsonValue& paths) {
    this->record("visitGallery", {record.dump(), paths.dump()});
}

int GalleryHome::galleryID() const {
    return galleryData_.isNull() ? -1 : static_cast<int>(galleryData_["id"].asInt(-1));
}

int GalleryHome::getID() const {
    return record_.has("id") ? static_cast<int>(record_["id"].asInt(-1)) : -1;
}
