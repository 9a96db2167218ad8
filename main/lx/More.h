#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "platform/display/Container.h"

// The more screen (page 28): a short menu whose entries report "point-select" with `id` "about"
// or "privacy". Each slide-in replays the entries' entrance; nothing is loaded or kept.
class More : public ScrollableMovie {
public:
    // The top bar covers the page above this line (design units).
    static constexpr double MENU_TOP = 122;

    More();
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    // The entrance; answers delay + 0.1 for each entry.
    double showMe(double delay = 0) override;

    std::shared_ptr<platform::Container> buttons_mc;
    // The entries in menu order, "about" then "privacy".
    const std::vector<std::shared_ptr<platform::DisplayObject>>& entries() const {
        return entries_;
    }
    static std::string codeOf(const platform::DisplayObject& entry);

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    std::shared_ptr<platform::DisplayObject> entryAt(double stageX, double stageY) const;
    void showPressed(platform::DisplayObject& entry, bool pressed);

    std::vector<std::shared_ptr<platform::DisplayObject>> entries_;
    std::vector<double> startY_;
    std::shared_ptr<platform::DisplayObject> selected_mc;
};
