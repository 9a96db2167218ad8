#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

// The top bar's base: background, title (a designed picture per number, or one line of text),
// back, menu and question buttons, and the slide in and out. It decides nothing: the controller
// sets its look after every page change, and every tap goes out as an event.
class Top : public platform::Container, public platform::DesignBound {
public:
    // Bar height as a share of the screen height.
    static constexpr double KY = 70.0 / 1136.0;
    static constexpr const char* BACK = "back";
    static constexpr const char* LIST = "list";
    static constexpr const char* HOME = "home";
    static constexpr const char* QUESTION = "question";

    Top();
    void onDesignBuilt() override;

    // The screen height in design units; called once at layout, before resizeMe.
    virtual void init(double heightUnits) {}
    virtual void resizeMe(double width, double height);

    void showMe(double delay = 0);
    // Answers delay + 1/6, the time at which the bar is gone.
    double hideMe(double delay = 0);

    // n >= 0 shows title picture n; n < 0 hides the title.
    virtual void titleNum(int number);
    void titleStr(const std::string& text);
    // Null keeps the text already there.
    virtual void titleHTMLStr(const std::optional<std::string>& html);
    void enableListButton(bool on);
    virtual void enableBackButton(bool on);
    virtual void enableQuestionButton(bool on);

    int titleNumber() const { return titleNumber_; }
    // The text title shown, or empty while a title picture (or none) shows.
    std::string titleText() const;
    bool titleTextShown() const { return titleTextShown_; }
    // The words the title shows now, picture or text; empty when no title shows.
    std::string shownTitle() const;
    bool backButtonOn() const { return backOn_; }
    bool questionButtonOn() const { return questionOn_; }
    bool listButtonEnabled() const { return listEnabled_; }
    double startY() const { return startY_; }
    // The background's height in the bar's own units.
    double barHeight() const;

protected:
    // A tap on a named part of the bar; the LX bar adds its own parts.
    virtual void partTapped(const std::string& name);
    static void setShown(const std::shared_ptr<platform::DisplayObject>& part, bool shown);
    void setTouchableAll(bool on);

    std::shared_ptr<platform::Clip> title_mc;
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> back_btn;
    std::shared_ptr<platform::DisplayObject> list_btn;
    std::shared_ptr<platform::DisplayObject> question_btn;

private:
    double startY_ = 0;
    int titleNumber_ = 1;
    bool titleTextShown_ = false;
    bool backOn_ = false;
    bool questionOn_ = true;
    bool listEnabled_ = true;
};
