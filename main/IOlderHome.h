#pragma once

#include <memory>
#include <vector>

#include "main/MonumentRecord.h"
#include "platform/display/Bitmap.h"

// What the base controller asks of its home page (page 0). The older guide's home itself is not
// part of this app; whoever builds the base controller supplies a page that also implements this.
class IOlderHome {
public:
    virtual ~IOlderHome() = default;

    // The world map's featured monuments.
    virtual void setFeatured(const std::vector<std::shared_ptr<MonumentRecord>>& records) = 0;
    // Whether the page offers extra information, which the side panel then opens.
    virtual bool hasAdditionalInfo() const = 0;
    // That information: a monument and its picture (null while it has none).
    virtual std::shared_ptr<ShownRecord> additionalRecord() const = 0;
    virtual std::shared_ptr<platform::Bitmap> additionalPicture() const = 0;
    // Set when the info page was opened from the side panel: back then returns home.
    virtual bool moreSelected() const = 0;
    virtual void setMoreSelected(bool selected) = 0;
    // Called by the navigator after every slide.
    virtual void moreReset() = 0;
    // While the camera or the picker is open the page holds its work.
    virtual void setPaused(bool paused) = 0;
};
