#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Geometry.h"

// Stand-in of a gallery's own home screen: keeps the record that opened it and, once a test says
// it has loaded, the gallery record; records its calls.
class GalleryHome : public StandInPage {
public:
    GalleryHome();

    void build(const platform::JsonValue& record);
    // Marks the gallery visited when it is not yet (the real page POSTs to the path).
    void visitGallery(const platform::JsonValue& record, const platform::JsonValue& paths);
    // The camera button's stage position; (0, 0) without a panel.
    platform::Point getCameraPosition() const { return cameraPosition_; }

    // The loaded gallery's id, or -1 until it has loaded.
    int galleryID() const;
    // The id of the record that opened the page, -1 when none.
    int getID() const;
    // The loaded record; null until it has loaded.
    const platform::JsonValue& galleryData() const { return galleryData_; }
    const platform::JsonValue& openingRecord() const { return record_; }
    // What the page's request would have brought.
    void setGalleryData(platform::JsonValue data) { galleryData_ = std::move(data); }
    void setCameraPosition(platform::Point position) { cameraPosition_ = position; }

private:
    platform::JsonValue record_;
    platform::JsonValue galleryData_;
    platform::Point cameraPosition_;
};
