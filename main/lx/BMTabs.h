#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Button.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

// A row of tabs of which at most one is selected. Tapping a tab selects it and reports its index
// by a BMEvent "tab-selected" {id}; the owner maps the index to its own content and reads the
// selection back through id(). The tabs of this bar are parts of its design, found by name:
// "btn<i>_btn" (the tap target), "tab<i>_mc" (the highlight), "label<i>_mc" (the label, which
// may hold label_txt and a mark marker_mc) and the optional "icon<i>", for i from 0 up to the
// first tab that misses one of the first three.
//
// A colour of none shows a part in its designed colours.
class BMTabs : public platform::Container, public platform::DesignBound {
public:
    using Color = std::optional<std::uint32_t>;

    static constexpr std::uint32_t ACCENT = 0xF15B29;
    // The chosen tab's highlight while the bar is off: white on it keeps 3 : 1.
    static constexpr std::uint32_t OFF_FILL = 0x8E8E93;

    BMTabs() = default;
    ~BMTabs() override;
    // Collects the tabs, which selects tab 0, then takes the default colours.
    void onDesignBuilt() override;

    int id() const { return _selected; }
    // -1 clears the selection.
    void setId(int index);
    int prev() const { return _prev; }
    // The highlights, by tab index.
    const std::vector<std::shared_ptr<platform::DisplayObject>>& tabs() const { return _mcs; }
    std::size_t tabCount() const { return _btns.size(); }
    bool isTabs() const { return true; }

    // Off, the bar takes no touches and shows the chosen tab's highlight in the off fill; the
    // labels keep their colours at full alpha.
    void setEnable(bool enabled);
    void setUnselectable(bool unselectable) { _unselectable = unselectable; }
    void setUnselectablePoints(std::vector<int> points) { _unselectablePoints = std::move(points); }
    void setMarkedPoints(std::vector<int> points);
    void setTintColor(Color color);
    void setIconTintColor(Color color);
    void setUntintColor(Color color);

    void setLabel(int index, const std::string& text);
    std::shared_ptr<platform::TextField> getLabelField(int index) const;
    std::shared_ptr<platform::DisplayObject> getLabelMovie(int index) const;

protected:
    // Collects the tabs of the design (see the class comment).
    virtual void init();
    virtual std::shared_ptr<platform::Button> getButton(int index) const;
    virtual std::shared_ptr<platform::DisplayObject> getTab(int index) const;
    virtual std::shared_ptr<platform::DisplayObject> getLabel(int index) const;
    virtual std::shared_ptr<platform::DisplayObject> getIcon(int index) const;
    virtual void refreshColors();
    // A tap on a tab's button; a given button stands in for the event's target.
    virtual void tabClick(const platform::PointerEvent* event, platform::Button* button = nullptr);
    // The index tabClick acts on, or -1 when the button tells none.
    virtual int indexOfButton(const platform::Button& button) const;

    // Drops every tab hook; the tab lists stay.
    void unhookButtons();
    bool isMarked(int index) const;
    void paintHighlights() const;
    void paint(const std::shared_ptr<platform::DisplayObject>& part, const Color& color) const;
    std::shared_ptr<platform::DisplayObject> iconAt(int index) const;
    bool hasTab(int index) const { return index >= 0 && index < static_cast<int>(_btns.size()); }

    int _selected = -1;
    bool _off = false;
    int _prev = -1;
    std::vector<std::shared_ptr<platform::Button>> _btns;
    std::vector<std::shared_ptr<platform::DisplayObject>> _mcs;
    std::vector<std::shared_ptr<platform::DisplayObject>> _labels;
    std::vector<std::shared_ptr<platform::DisplayObject>> _icons;
    Color _tintColor;
    Color _iconTintColor;
    Color _untintColor;
    bool _unselectable = false;
    std::vector<int> _unselectablePoints;
    std::vector<int> _markedPoints;

private:
    std::vector<std::unique_ptr<TapHandler>> taps_;
};
