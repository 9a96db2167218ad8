#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "main/lx/BMDynamicTabs.h"

// A one-row strip holding a dynamic tab bar that the finger drags sideways when the tabs are
// wider than the strip. Its transparent touch area lies above the tabs, so the strip finds the
// tab under the finger itself: a press shows on that tab's button, and a release over the same
// tab that did not drag selects it. The bar's "tab-selected" is passed on from the strip.
class BMDynamicTabsScrolled : public ScrollableMovie {
public:
    BMDynamicTabsScrolled();
    ~BMDynamicTabsScrolled() override;
    void onDesignBuilt() override;

    int id() const { return tabs_mc ? tabs_mc->id() : -1; }
    // The bar builds its tabs; the strip then scrolls only when they are wider than itself.
    void initTabs(const std::vector<std::string>& names);
    virtual void resetTabs();
    void setItemsClasses(std::string left, std::string center, std::string right);
    void setCutHiddenPoints(bool cut);
    void setTintColor(BMTabs::Color color);
    void setIconTintColor(BMTabs::Color color);
    void setUntintColor(BMTabs::Color color);
    void init(double width, double height, double visibleHeight, double scale) override;

    std::shared_ptr<BMDynamicTabs> tabs_mc;
    std::shared_ptr<platform::DisplayObject> back_mc;

protected:
    // The bar's item under the stage point, or null.
    std::shared_ptr<platform::Container> findButton(double stageX, double stageY) const;
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    virtual void tabSelected(platform::Event& event);

    std::shared_ptr<platform::Container> selected_mc;

private:
    static std::shared_ptr<platform::Button> buttonOf(const platform::Container& item);
    static void swapLooks(platform::Button& button);
    platform::ListenerId relay_ = 0;
};
