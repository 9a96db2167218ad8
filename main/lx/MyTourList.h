#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// The exhibits of the user's tour, one row each; a tap opens the exhibit. The header's view
// button stays dimmed and takes no taps.
class MyTourList : public ObjectsList {
public:
    static constexpr double VIEW_ALPHA = 0.4;

    MyTourList();
    void onDesignBuilt() override;
    void init(double width, double height, double visibleHeight, double scale) override;

    std::shared_ptr<platform::DisplayObject> header_mc;
    std::shared_ptr<platform::DisplayObject> view_btn;

protected:
    std::shared_ptr<ListPoint> findButton() override;
};
