#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "ui/TapHandler.h"

namespace purchases {

// What both explanation pages share: the layout they are given, the part-by-part reveal and a
// forward button that ends the page once ("step-completed" {target}).
class FlowPage : public platform::Container, public platform::DesignBound {
public:
    struct Layout {
        double W = 0, H = 0, realH = 0, S = 1;
    };

    FlowPage();
    ~FlowPage() override;
    void onDesignBuilt() override;

    virtual void init(double W, double realH, double H, double S);
    const Layout& resizeInfo() const { return resizeInfo_; }
    std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;

protected:
    // Fades the parts in, one after another.
    void reveal(const std::vector<std::shared_ptr<platform::DisplayObject>>& order, double delay);
    void placeButton(const std::shared_ptr<platform::DisplayObject>& button);
    void watchButton(const std::shared_ptr<platform::DisplayObject>& button, TapHandler& tap);
    void forward();
    // The design-unit gaps scaled to the screen: realH / S / 1136.
    double k() const;
    virtual void place() = 0;

    Layout resizeInfo_;
    std::shared_ptr<platform::DisplayObject> hline_mc, back_mc, next_btn;

private:
    TapHandler nextTap_;
};

}  // namespace purchases
