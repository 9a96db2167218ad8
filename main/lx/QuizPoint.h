#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/QuizQuestion.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

// One question page: the question's title above its answers, single choice or up to three
// ticked at once. Text answers are rows stacked under the title; the title-and-rows block is
// centred in the frame and its two gaps shrink in tenths until it fits the fit share. Every tap
// on an answer is reported as "point-select"; the owner enables its Next while selection() is
// set. Numbers are design units of the 640-wide page: the owner scales the page as a whole.
//
// The design gives title_txt; rows are made from a row symbol holding label_txt, hline_mc and
// check_mc (a subclass may name another symbol through getPointClass).
class QuizPoint : public platform::Container, public platform::DesignBound {
public:
    static constexpr double DY1 = 80;
    static constexpr double DY2 = 45;
    static constexpr double iDX = 1;
    static constexpr double iDY = 1;
    static constexpr double FRAME_WIDTH = 640;
    static constexpr double FRAME_HEIGHT = 1136;
    static constexpr double DEFAULT_FIT_SHARE = 0.75;
    static constexpr int MAX_SELECTED = 3;
    static constexpr const char* ROW_SYMBOL = "quizRadio";
    static constexpr const char* GRID_SYMBOL = "quizImgPoint";
    static constexpr const char* GRID_BORDER_SYMBOL = "stepsImageBorder";
    static constexpr const char* TYPE = "question";

    QuizPoint();
    ~QuizPoint() override;
    void onDesignBuilt() override;

    int id() const { return question_.id; }
    const char* type() const { return TYPE; }
    virtual bool isMultiple() const { return question_.multiple; }
    // The id of the current selection; none while nothing is selected.
    std::optional<int> answer() const;
    // The ticked ids in tick order, joined by ",".
    virtual std::string answers() const;
    virtual void reset();
    void appear(double delay = 0);
    virtual void resize(double frameHeight = -1);
    virtual bool hasSelection() const { return selected_ >= 0; }
    // Applies a tap on the row of that index by the single or multiple rule; -1 clears.
    void setSelection(int row);
    void destroy();
    void activate() { active_ = true; }
    void deactivate();
    bool active() const { return active_; }
    virtual void build(const QuizQuestion& question, bool pictures = false,
                       double fitShare = DEFAULT_FIT_SHARE);

    const QuizQuestion& question() const { return question_; }
    double gapFactor() const { return gapTenths_ / 10.0; }
    double frameHeight() const { return frameHeight_; }
    int titleStartY() const { return titleStartY_; }
    const std::shared_ptr<platform::TextField>& titleField() const { return title_txt; }
    // Rows in answer order (text rows, or the picture grid's tiles).
    std::size_t rowCount() const { return rows_.size(); }
    std::shared_ptr<platform::DisplayObject> rowView(std::size_t index) const;
    bool isTicked(std::size_t index) const;
    bool shadeShown(std::size_t index) const;
    // From the title's top to the last row's bottom, as laid out now.
    double blockHeight() const;

protected:
    struct Row {
        int id = 0;
        std::shared_ptr<platform::Container> view;
        std::shared_ptr<platform::TextField> label;
        std::shared_ptr<platform::DisplayObject> hline;
        std::shared_ptr<platform::DisplayObject> check;
        std::shared_ptr<platform::Shape> shade;
        std::shared_ptr<platform::Shape> area;
        std::optional<double> restY;
        bool ticked = false;
        platform::ListenerId downListener = 0;
    };
    // The entrance's parts after the title: a part with a rest position rises to it, one
    // without only fades in.
    struct Entrant {
        std::shared_ptr<platform::DisplayObject> view;
        std::optional<double> restY;
    };

    // The design symbol of one answer.
    virtual std::string getPointClass(bool pictures) const;
    virtual std::vector<Entrant> entrants() const;
    void selectionMulti(int row);
    void dispatchSelect();
    void putTitle(const std::string& html);
    void dropRows();

    QuizQuestion question_;
    bool pictures_ = false;
    double fitShare_ = DEFAULT_FIT_SHARE;
    double frameHeight_ = FRAME_HEIGHT;
    int titleStartY_ = 0;
    std::shared_ptr<platform::TextField> title_txt;
    std::vector<Row> rows_;

private:
    void buildRows();
    void buildGrid();
    void layoutPass();
    void drawTouchParts(Row& row) const;
    void rowDown(std::size_t index);
    void stageUp(const platform::PointerEvent& event);
    void stopWatchingStage();

    std::shared_ptr<platform::Container> grid_;
    // Tenths, so the factor steps exactly and stops at 0.
    int gapTenths_ = 10;
    int selected_ = -1;
    std::vector<int> tickOrder_;
    bool active_ = false;
    bool destroyed_ = false;
    bool built_ = false;
    int pressed_ = -1;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageUpListener_ = 0;
};
