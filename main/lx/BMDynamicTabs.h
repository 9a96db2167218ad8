#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/BMTabs.h"
#include "platform/display/Container.h"

// A tab bar whose tabs are built at run time from a list of names, out of three item symbols
// (first, middle and last tab). Each tab is as wide as its upper-cased label plus the label's
// inner margin on both sides; tabs that do not fit the room (the width of bg_mc) are dropped,
// though the first tab always stays. The row is centred in the room or starts at its left.
//
// An item symbol holds label_mc (with the text field txt; its x is the inner margin), tab_mc
// (body and highlight, stretched by a nine-slice grid), btn_btn and an optional separator
// vline_mc at its right edge.
class BMDynamicTabs : public BMTabs {
public:
    static constexpr const char* CENTER_ALIGN = "center-align";
    static constexpr const char* LEFT_ALIGN = "left-align";
    static constexpr const char* DEFAULT_TAB = "Default tab";
    static constexpr const char* LEFT_SYMBOL = "dynamicTabsLeftPoint";
    static constexpr const char* CENTER_SYMBOL = "dynamicTabsCenterPoint";
    static constexpr const char* RIGHT_SYMBOL = "dynamicTabsRightPoint";

    BMDynamicTabs() = default;
    ~BMDynamicTabs() override;
    void onDesignBuilt() override;

    // Builds the tabs; a built bar only re-colours, unless the list is empty, which always
    // rebuilds the bar as one default tab. Call resetTabs first to change the names.
    void initTabs(const std::vector<std::string>& names);
    void resetTabs();
    void setItemsClasses(std::string left, std::string center, std::string right);
    void setPointsAlign(std::string align) { _pointsAlign = std::move(align); }
    void setCutHiddenPoints(bool cut) { _cutHiddenPoints = cut; }
    std::vector<std::shared_ptr<platform::Container>> getPoints() const { return dynamicPoints; }
    bool wasInited() const { return _wasInited; }
    // The items' total width in the bar's units, the fraction dropped after each addition.
    unsigned countTotalPointsWidth() const;
    // Acts exactly as a tap on that item's button.
    void forceTabClick(platform::Button& button);
    // A dimension that is not a number keeps its value.
    void initBack(double width = 0, double height = 0);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> frame_mc;
    std::vector<std::string> _points;

protected:
    // The tabs are collected when built, not at construction.
    void init() override {}
    std::shared_ptr<platform::Button> getButton(int index) const override;
    std::shared_ptr<platform::DisplayObject> getTab(int index) const override;
    std::shared_ptr<platform::DisplayObject> getLabel(int index) const override;
    std::shared_ptr<platform::DisplayObject> getIcon(int) const override { return nullptr; }
    int indexOfButton(const platform::Button& button) const override;
    // One item of the symbol, labelled with the name upper-cased; null for an unknown symbol.
    std::shared_ptr<platform::Container> addPoint(const std::string& symbol,
                                                  const std::string& name);

    std::string leftClass;
    std::string centerClass;
    std::string rightClass;
    std::vector<std::shared_ptr<platform::Container>> dynamicPoints;
    bool _cutHiddenPoints = true;
    std::string _pointsAlign = CENTER_ALIGN;
    bool _wasInited = false;

private:
    std::shared_ptr<platform::DisplayObject> itemPart(int index, const char* name) const;
    void build(const std::vector<std::string>& names);
    double room() const;
    // How many names the build was given, for the separators.
    std::size_t builtNames_ = 0;
};
