#pragma once

#include <memory>
#include <string>

#include "main/lx/purchases/FlowPage.h"
#include "platform/display/TextField.h"

namespace purchases {

// Explanation page 1: a greeting naming the artwork and its artist, a rule and two blocks.
class Step1 : public FlowPage {
public:
    static constexpr double DYs[4] = {133, 24, 47, 40};

    void onDesignBuilt() override;
    // The title as HTML; it shows upper-cased, its tags and entities left alone.
    void build(const std::string& title);
    void showMe(double delay = 0);
    void init(double W, double realH, double H, double S) override;

    const std::shared_ptr<platform::TextField>& titleField() const { return title_txt; }
    // Upper-cases the text of markup, never its tags or entities.
    static std::string upperHtml(const std::string& html);

protected:
    void place() override;

private:
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> block1_mc, block2_mc;
};

}  // namespace purchases
