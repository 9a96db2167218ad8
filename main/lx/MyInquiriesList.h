#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// The user's inquiries about artworks, one row each: a tap opens or closes a row (the rows
// below move with it); a tap on an open row's view part reports the row, which opens the
// artwork.
class MyInquiriesList : public ObjectsList {
public:
    MyInquiriesList();
    void onDesignBuilt() override;
    void init(double width, double height, double visibleHeight, double scale) override;

    std::shared_ptr<platform::DisplayObject> header_mc;
    std::shared_ptr<platform::DisplayObject> footer_mc;
    // The list's heading: drawn behind the rows (they cover it as they scroll up), in the room
    // above the first row, so that the list area can start at the page's top.
    std::shared_ptr<platform::DisplayObject> title_mc;

protected:
    void mUp(platform::PointerEvent* event) override;

private:
    void restackFrom(std::size_t index);
};
