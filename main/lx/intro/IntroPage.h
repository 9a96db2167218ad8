#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

namespace intro {

// What the introduction flow's pages share: parts found by name, the design's vertical gaps
// kept as shares of the design page height (its back_mc) and applied to the real screen, the
// part-by-part fade-in, and the "step-completed" {target} that ends a page once.
class IntroPage : public platform::Container, public platform::DesignBound {
public:
    static constexpr double FADE_TIME = 0.08;
    static constexpr double FADE_STEP = 0.04;

    ~IntroPage() override;
    void onDesignBuilt() override;
    virtual void init(double width, double realHeight, double height, double scale);
    virtual double showMe(double delay = 0);

    std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;
    // The real page height in design units.
    double pageHeight() const { return pageHeight_; }

protected:
    // The gap above a part: from the previous part's bottom (or the page top) in the design.
    void keepGap(const std::shared_ptr<platform::DisplayObject>& part,
                 const std::shared_ptr<platform::DisplayObject>& above);
    // The gap below a part to the page bottom.
    void keepBottomGap(const std::shared_ptr<platform::DisplayObject>& part);
    // y for a part: below `top` (design units) by its kept share; fractions cut off.
    double placeBelow(const std::shared_ptr<platform::DisplayObject>& part, double top) const;
    double placeAtBottom(const std::shared_ptr<platform::DisplayObject>& part) const;
    // Fades the parts in one after another from the delay; answers the next free step's time.
    double reveal(const std::vector<std::shared_ptr<platform::DisplayObject>>& order, double delay);
    // A button fades in like the parts and takes touches only once its fade has ended.
    void revealButton(const std::shared_ptr<platform::DisplayObject>& button, double delay);
    // The page is done: no more touches, "step-completed" {target}.
    void complete();
    static void raise(platform::Container& holder,
                      const std::shared_ptr<platform::DisplayObject>& part);

    std::shared_ptr<platform::DisplayObject> back_mc;
    double designHeight_ = 1136;
    double pageHeight_ = 1136;
    double scale_ = 1;
    double width_ = 640;
    double realHeight_ = 1136;

private:
    std::map<const platform::DisplayObject*, double> shares_;
};

}  // namespace intro
