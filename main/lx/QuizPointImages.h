#pragma once

#include <memory>
#include <string>

#include "main/lx/QuizPoint.h"
#include "main/lx/QuizScrollableMovie.h"

// A picture question: the upper-cased title over a line and a scrolling list of large picture
// tiles, always multiple choice. The list's "point-select" reports go on to the owner as they
// are.
class QuizPointImages : public QuizPoint {
public:
    static constexpr const char* TILE_SYMBOL = "quizImgPointLarge";
    static constexpr double LINE_GAP = 40;
    static constexpr double LIST_GAP = 80;
    static constexpr double LIST_BOTTOM_GAP = 60;

    void onDesignBuilt() override;

    bool isMultiple() const override { return true; }
    std::string answers() const override;
    void reset() override;
    // The list ends LIST_BOTTOM_GAP above the given height.
    void resize(double frameHeight = -1) override;
    bool hasSelection() const override { return list_ && !list_->ticked().empty(); }
    void build(const QuizQuestion& question, bool pictures = true,
               double fitShare = DEFAULT_FIT_SHARE) override;

    const std::shared_ptr<QuizScrollableMovie>& list() const { return list_; }

protected:
    std::vector<Entrant> entrants() const override;

private:
    std::shared_ptr<platform::DisplayObject> hline_mc;
    std::shared_ptr<QuizScrollableMovie> list_;
};
