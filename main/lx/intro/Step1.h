#pragma once

#include <memory>
#include <string>

#include "main/lx/intro/IntroPage.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

namespace intro {

// The greeting page: the user's greeting as the title, two text blocks, a button to the curator
// page ("point-selected" {code: "currator"}, any number of times) and the start button, which
// ends the page once per showing.
class Step1 : public IntroPage {
public:
    void onDesignBuilt() override;
    void init(double width, double realHeight, double height, double scale) override;
    double showMe(double delay = 0) override;
    // The greeting as HTML, upper-cased (tags and entities left alone).
    void build(const std::string& html);

    const std::shared_ptr<platform::TextField>& title() const { return title_txt; }

private:
    void layOut();

    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> hline_mc, block1_mc, block2_mc, meet_btn, start_btn;
    double titleDesignHeight_ = 0;
    bool laidOut_ = false;
    TapHandler meetTap_;
    TapHandler startTap_;
};

}  // namespace intro
