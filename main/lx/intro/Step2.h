#pragma once

#include <any>
#include <memory>
#include <string>

#include "main/lx/WorkInfoWin.h"
#include "ui/TapHandler.h"

// The explanation pop-up of the introduction flow and of the home screen's one-time help: a
// header of up to four lines, upper-case text and an optional extra button. Every hiding reports
// "win-close" {target} and then "step-completed" {target, data}; the extra button then also
// reports "point-selected" {target, data}. A tap on the dim layer does not close it.
class Step2 : public WorkInfoWin {
public:
    Step2();
    void onDesignBuilt() override;

    void hideMe() override;
    void setHeader(const std::string& text) override;
    void setInfo(const std::string& text) override;
    // The payload returned with the reports.
    void setData(std::any data) { _data = std::move(data); }
    // Shows or hides the extra button; set it before the header and the text, which lay out.
    void setExtraEnabled(bool enabled);

protected:
    void placeMovies();
    void extraHandler();
    void report(const char* type);

    std::any _data;
    std::shared_ptr<platform::DisplayObject> extra_btn;
    int HEADER_MAX_NUM_LINES = 4;

private:
    TapHandler extraTap_;
};
