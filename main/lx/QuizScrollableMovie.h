#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "main/lx/Image.h"

// The vertically dragged list of large picture tiles of a picture question. A tap (no drag of
// 50 units or more) on a tile that carries an answer toggles its tick; at most three stay
// ticked, the earliest ticked giving way. Every toggle is reported as "point-select" {id, from}.
class QuizScrollableMovie : public ScrollableMovie {
public:
    static constexpr int SELECTIONS_LIMIT = 3;
    static constexpr double OVER_ALPHA = 0.15;

    QuizScrollableMovie();

    // The ticked tiles' answer ids in tick order, joined by ",".
    std::string answers() const;
    void reset();
    void addItem(const std::shared_ptr<Image>& tile);
    // The area is both the touch area and the visible area.
    void init(double width, double height, double visibleHeight, double scale) override;

    const std::vector<std::shared_ptr<Image>>& tiles() const { return tiles_; }
    const std::vector<std::shared_ptr<Image>>& ticked() const { return ticked_; }
    bool isTicked(const Image& tile) const;

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    std::shared_ptr<Image> tileAt(double stageX, double stageY) const;
    void setTick(Image& tile, bool on);

    std::vector<std::shared_ptr<Image>> tiles_;
    std::vector<std::shared_ptr<Image>> ticked_;
    std::shared_ptr<Image> pressed_;
};
