/*
 * Shows one question and turns presses into a selection. build() runs once, making a row per
 * answer as text or picture tiles, then resize() spaces and centres them. After activate(), a
 * press marks a row and starts watching the stage; the release is hit-tested there and passed to
 * setSelection(), which updates the ticks and reports. selected_, pressed_ and tickOrder_ are
 * indices into rows_, so they must be cleared whenever rows_ is, as dropRows() and deactivate() do
 * between them.
 */
#include "main/lx/QuizPoint.h"

#include <algorithm>
#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/Image.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double SHADE_MARGIN = 15;
constexpr double SHADE_ALPHA = 0.05;
constexpr double TICK_DX = 22;
constexpr double TICK_DY = 3;
constexpr double LABEL_PADDING = 20;
constexpr int GRID_COLUMNS = 3;

double bottomOf(const platform::DisplayObject& part) {
    return part.y() + part.height();
}

}  // namespace

QuizPoint::QuizPoint() {
    // Starts hidden. appear() animates only alpha and position, so the owner has to set
    // visibility.
    setVisible(false);
}

QuizPoint::~QuizPoint() {
    // The stage listener captures this and the stage may outlive the page, so it must be removed
    // here.
    stopWatchingStage();
}

void QuizPoint::onDesignBuilt() {
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    if (title_txt) title_txt->setSelectable(false);
}

std::string QuizPoint::getPointClass(bool pictures) const {
    return pictures ? GRID_SYMBOL : ROW_SYMBOL;
}

void QuizPoint::putTitle(const std::string& html) {
    if (!title_txt) return;
    // Measured before auto-sizing changes the width, so the title keeps its designed centre. A
    // field at x 120 and 400 wide has centre 320; text 301 wide then lands at trunc(169.5) = 169.
    const double centre = title_txt->x() + title_txt->width() / 2;
    title_txt->setAutoSize(platform::AutoSize::Center);
    title_txt->setHtmlText(html);
    title_txt->setX(std::trunc(centre - title_txt->width() / 2));
}

void QuizPoint::build(const QuizQuestion& question, bool pictures, double fitShare) {
    // A second build() is ignored, even with another question or after destroy().
    if (destroyed_ || built_) return;
    built_ = true;
    question_ = question;
    pictures_ = pictures;
    fitShare_ = fitShare;
    putTitle(question.title);
    if (pictures) {
        buildGrid();
    } else {
        buildRows();
    }
    resize();
}

void QuizPoint::buildRows() {
    const double titleBottom = title_txt ? bottomOf(*title_txt) : 0;
    // First pass: measure the labels and stack the rows. The divider width depends on the widest
    // label, so it has to wait for the second pass.
    double y = titleBottom + DY1 * gapFactor();
    double widest = 0;
    auto& library = platform::DesignLibrary::instance();
    for (const QuizQuestion::Answer& answer : question_.answers) {
        Row row;
        row.id = answer.id;
        row.view = library.build<platform::Container>(getPointClass(false));
        // An empty container stands in for a missing symbol, so row indices still match the order
        // of the answers.
        if (!row.view) row.view = std::make_shared<platform::Container>();
        row.label = platform::child<platform::TextField>(*row.view, "label_txt");
        row.hline = platform::findChild(*row.view, "hline_mc");
        row.check = platform::findChild(*row.view, "check_mc");
        if (row.label) {
            row.label->setSelectable(false);
            // Auto-size is on only while the text is measured, then the width is fixed with
            // padding. Text 200 wide gives a label 220 wide at x -110, centred on the row's
            // origin.
            row.label->setAutoSize(platform::AutoSize::Center);
            row.label->setHtmlText(answer.title);
            const double width = row.label->textWidth() + LABEL_PADDING;
            row.label->setAutoSize(platform::AutoSize::None);
            row.label->setWidth(width);
            row.label->setX(std::trunc(-width / 2));
            widest = std::max(widest, width);
            if (row.hline) row.hline->setY(std::trunc(bottomOf(*row.label) + DY2 * gapFactor()));
        }
        // The row's origin is the middle of the page, x 320, which is why its parts are placed at
        // negative x.
        row.view->setX(FRAME_WIDTH / 2);
        row.view->setY(y);
        row.restY = y;
        addChild(row.view);
        y += row.view->height();
        rows_.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (row.hline) {
            row.hline->setWidth(widest);
            row.hline->setX(std::trunc(-widest / 2));
            // Dividers separate rows, so the last one is hidden: three rows show two lines.
            row.hline->setVisible(i + 1 < rows_.size());
        }
        if (row.check && row.label) {
            row.check->setX(std::trunc(row.label->x() - TICK_DX));
            row.check->setY(std::trunc(row.label->y() +
                                       (row.label->height() - row.check->height()) / 2 - TICK_DY));
        }
        if (row.check) row.check->setVisible(false);
        row.shade = std::make_shared<platform::Shape>();
        row.area = std::make_shared<platform::Shape>();
        // The shade goes to the bottom so it tints behind the text, and the touch area goes on
        // top.
        row.view->addChildAt(row.shade, 0);
        row.view->addChild(row.area);
        drawTouchParts(row);
        row.view->setChildrenTouchable(false);
        // The listener keeps the index, not a Row reference, because rows_ may move its elements
        // as it grows.
        row.downListener = row.view->addEventListener(platform::PointerEvent::DOWN,
                                                      [this, i](platform::Event&) { rowDown(i); });
    }
}

void QuizPoint::buildGrid() {
    grid_ = std::make_shared<platform::Container>();
    addChild(grid_);
    auto& library = platform::DesignLibrary::instance();
    double tileWidth = 0;
    for (std::size_t i = 0; i < question_.answers.size(); ++i) {
        const QuizQuestion::Answer& answer = question_.answers[i];
        Row row;
        row.id = answer.id;
        auto tile = library.build<Image>(getPointClass(true));
        // Tiles have no label, shade or touch area, so presses on them show no shade and the
        // release is tested against the tile itself.
        if (tile) {
            tile->init(answer.image, Image::Sizing::Cover);
            tile->setData(answer);
        }
        row.view = tile ? std::static_pointer_cast<platform::Container>(tile)
                        : std::make_shared<platform::Container>();
        const double width = tile ? tile->tileWidth() : 0;
        const double height = tile ? tile->tileHeight() : 0;
        tileWidth = width;
        row.view->setX((i % GRID_COLUMNS) * (width + iDX));
        row.view->setY(static_cast<double>(i / GRID_COLUMNS) * (height + iDY));
        row.check = library.build(GRID_BORDER_SYMBOL);
        if (row.check) {
            row.check->setVisible(false);
            row.view->addChild(row.check);
        }
        row.view->setChildrenTouchable(false);
        row.downListener = row.view->addEventListener(platform::PointerEvent::DOWN,
                                                      [this, i](platform::Event&) { rowDown(i); });
        grid_->addChild(row.view);
        rows_.push_back(std::move(row));
    }
    // Fewer than three answers centre on the columns they use. With tiles 200 wide, five answers
    // span 3 * 200 + 2 = 602 and start at x 19; two span 401 and start at 119. The last tile's
    // width stands for all of them.
    const std::size_t columns = std::min<std::size_t>(rows_.size(), GRID_COLUMNS);
    const double gridWidth = columns * tileWidth + (columns > 0 ? (columns - 1) * iDX : 0);
    grid_->setX(std::trunc((FRAME_WIDTH - gridWidth) / 2));
}

void QuizPoint::drawTouchParts(Row& row) const {
    if (!row.label) return;
    const auto& label = *row.label;
    // The touch area reaches as far around the label as the divider lies below it, about 45 units
    // at full gap. Without a divider it is just the label.
    const double gap = row.hline ? row.hline->y() - bottomOf(label) : 0;
    if (row.shade) {
        row.shade->clear();
        row.shade->beginFill(0x000000, SHADE_ALPHA);
        row.shade->drawRect(label.x() - SHADE_MARGIN, label.y() - SHADE_MARGIN,
                            label.width() + 2 * SHADE_MARGIN, label.height() + 2 * SHADE_MARGIN);
        row.shade->endFill();
        // Redrawing also hides the shade, so a resize during a press drops the highlight.
        row.shade->setVisible(false);
    }
    if (row.area) {
        row.area->clear();
        // Alpha 0 keeps the area invisible while still giving the hit test a filled shape.
        row.area->beginFill(0xFFFFFF, 0);
        row.area->drawRect(label.x() - gap, label.y() - gap, label.width() + 2 * gap,
                           label.height() + 2 * gap);
        row.area->endFill();
    }
}

double QuizPoint::blockHeight() const {
    if (!title_txt) return 0;
    double bottom = bottomOf(*title_txt);
    if (!rows_.empty()) {
        const auto& last = *rows_.back().view;
        // Tiles sit inside grid_, so their own y is not in page coordinates; getBounds() converts
        // it. The last row is enough, because no row is placed below it.
        const platform::Rect box = last.getBounds(*this);
        bottom = std::max(bottom, box.y + box.height);
    }
    return bottom - title_txt->y();
}

void QuizPoint::resize(double frameHeight) {
    // -1 keeps the stored height, which is how build() lays out for a frame set earlier.
    if (frameHeight != -1) frameHeight_ = frameHeight;
    if (!title_txt) return;
    for (;;) {
        const double block = blockHeight();
        layoutPass();
        // By default the limit is 0.75 * 1136 = 852. gapTenths_ only goes down and stops at 0, so
        // a taller frame later keeps the tighter gaps.
        if (block > fitShare_ * frameHeight_ && gapTenths_ > 0) {
            --gapTenths_;
            continue;
        }
        break;
    }
}

void QuizPoint::layoutPass() {
    const double block = blockHeight();
    // Kept as the title's rest position, which appear() tweens back to. A block of 600 in a frame
    // of 1136 gives 268; a block taller than the frame gives a negative value.
    titleStartY_ = static_cast<int>(std::trunc((frameHeight_ - block) / 2));
    title_txt->setY(titleStartY_);
    double y = bottomOf(*title_txt) + DY1 * gapFactor();
    if (grid_) {
        // The grid moves as a whole, since its tiles are placed relative to it.
        grid_->setY(y);
        return;
    }
    for (Row& row : rows_) {
        if (row.area) row.area->clear();
        row.view->setY(y);
        // restY must follow the new position, or the next appear() would tween the row back to its
        // old place.
        row.restY = y;
        // Both gaps use the same factor: at 0.8 the title gap is 64 and the label-to-divider gap
        // 36. The touch area depends on the latter, so it is redrawn afterwards.
        if (row.hline && row.label)
            row.hline->setY(std::trunc(bottomOf(*row.label) + DY2 * gapFactor()));
        drawTouchParts(row);
        y += row.view->height();
    }
}

std::vector<QuizPoint::Entrant> QuizPoint::entrants() const {
    std::vector<Entrant> parts;
    for (const Row& row : rows_)
        parts.push_back({row.view, grid_ ? std::nullopt : row.restY});
    return parts;
}

void QuizPoint::appear(double delay) {
    if (!title_txt) return;
    const std::vector<Entrant> parts = entrants();
    // Tweens left from an earlier entrance would compete for the same properties, so they are
    // stopped before the start values are set.
    Tween::killTweensOf(title_txt.get());
    for (const Entrant& part : parts)
        Tween::killTweensOf(part.view.get());
    title_txt->setY(titleStartY_ + title_txt->height() / 2);
    title_txt->setAlpha(0);
    Tween::to(*title_txt, 0.2,
              {{TweenProperty::Y, double(titleStartY_)}, {TweenProperty::Alpha, 1}},
              {.delay = delay + 0.2, .ease = platform::Easing::easeOutBack});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto& view = *parts[i].view;
        // Parts follow the title an eighth of a second apart: with delay 0 the title starts at
        // 0.2, the first row at 0.325 and the second at 0.45.
        const double start = delay + 0.2 + (i + 1) / 8.0;
        view.setAlpha(0);
        if (parts[i].restY) {
            view.setY(*parts[i].restY + view.height() / 2);
            Tween::to(view, 0.2, {{TweenProperty::Y, *parts[i].restY}, {TweenProperty::Alpha, 1}},
                      {.delay = start, .ease = platform::Easing::easeOutBack});
        } else {
            Tween::to(view, 0.2, {{TweenProperty::Alpha, 1}},
                      {.delay = start, .ease = platform::Easing::linear});
        }
    }
}

void QuizPoint::rowDown(std::size_t index) {
    if (!active_ || index >= rows_.size()) return;
    if (rows_[index].shade) rows_[index].shade->setVisible(true);
    pressed_ = static_cast<int>(index);
    // One stage listener serves any press. A second press before the release only replaces
    // pressed_, so the last row pressed is the one tested.
    if (stageUpListener_ || !stage()) return;
    auto held = stage()->weak_from_this().lock();
    if (!held) return;
    // Held weakly, so the page does not keep the stage alive.
    stage_ = held;
    // The release is watched on the stage because the pointer may have left the row by then.
    stageUpListener_ = held->addEventListener(
        platform::PointerEvent::UP,
        [this](platform::Event& e) { stageUp(static_cast<platform::PointerEvent&>(e)); });
}

void QuizPoint::stageUp(const platform::PointerEvent& event) {
    // Clears every row, since more than one can be lit if presses overlapped.
    for (Row& row : rows_)
        if (row.shade) row.shade->setVisible(false);
    // The press is taken and cleared before setSelection() reports, so listeners see the page with
    // no press pending.
    const int pressed = pressed_;
    pressed_ = -1;
    stopWatchingStage();
    if (!active_ || pressed < 0 || pressed >= static_cast<int>(rows_.size())) return;
    const Row& row = rows_[pressed];
    const platform::DisplayObject& target =
        row.area ? static_cast<const platform::DisplayObject&>(*row.area) : *row.view;
    // Letting go outside the pressed row cancels the tap and leaves the selection unchanged.
    if (target.hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape))
        setSelection(pressed);
}

void QuizPoint::stopWatchingStage() {
    if (auto held = stage_.lock())
        if (stageUpListener_)
            held->removeEventListener(platform::PointerEvent::UP, stageUpListener_);
    stage_.reset();
    stageUpListener_ = 0;
}

void QuizPoint::setSelection(int row) {
    // Only the upper bound is refused here; negative values pass through as a request to clear.
    if (row >= static_cast<int>(rows_.size())) return;
    if (isMultiple()) {
        selectionMulti(row);
        return;
    }
    auto tick = [this](int index, bool on) {
        if (index < 0) return;
        rows_[index].ticked = on;
        if (rows_[index].check) rows_[index].check->setVisible(on);
    };
    // In single mode a clear returns before the report, so reset() raises no event; in multiple
    // mode selectionMulti() does report it.
    if (row < 0) {
        tick(selected_, false);
        selected_ = -1;
        return;
    }
    // Tapping the selected row again unticks it, leaving nothing selected, and that is reported
    // too.
    if (row == selected_) {
        tick(row, false);
        selected_ = -1;
    } else {
        tick(selected_, false);
        tick(row, true);
        selected_ = row;
    }
    dispatchSelect();
}

void QuizPoint::selectionMulti(int row) {
    auto tick = [this](int index, bool on) {
        rows_[index].ticked = on;
        if (rows_[index].check) rows_[index].check->setVisible(on);
    };
    if (row < 0) {
        for (int index : tickOrder_)
            tick(index, false);
        tickOrder_.clear();
    } else if (rows_[row].ticked) {
        tick(row, false);
        tickOrder_.erase(std::find(tickOrder_.begin(), tickOrder_.end(), row));
    } else {
        // At the limit the oldest tick gives way. With rows 0, 2, 4 ticked, tapping 5 unticks 0
        // and leaves 2, 4, 5.
        if (static_cast<int>(tickOrder_.size()) >= MAX_SELECTED) {
            tick(tickOrder_.front(), false);
            tickOrder_.erase(tickOrder_.begin());
        }
        tick(row, true);
        tickOrder_.push_back(row);
    }
    // selected_ follows the newest remaining tick, so hasSelection() and answer() work in both
    // modes. Unticking 5 from 2, 4, 5 makes it 4.
    selected_ = tickOrder_.empty() ? -1 : tickOrder_.back();
    dispatchSelect();
}

void QuizPoint::dispatchSelect() {
    // The event carries no parameters; listeners read the result from answer() or answers().
    BMEvent report(BMEvent::POINTS_SELECT, BMParams());
    dispatchEvent(report);
}

std::optional<int> QuizPoint::answer() const {
    if (selected_ < 0) return std::nullopt;
    return rows_[selected_].id;
}

std::string QuizPoint::answers() const {
    std::string joined;
    std::vector<int> order = tickOrder_;
    // Single mode never fills tickOrder_, so the list comes from selected_, and is empty when
    // nothing is chosen. In multiple mode, ticking ids 30 then 10 gives "30,10".
    if (!isMultiple() && selected_ >= 0) order = {selected_};
    for (int index : order) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(rows_[index].id);
    }
    return joined;
}

void QuizPoint::reset() {
    setSelection(-1);
}

void QuizPoint::deactivate() {
    active_ = false;
    // Forgetting the press keeps a release that comes later from selecting a row. Existing ticks
    // stay.
    pressed_ = -1;
    stopWatchingStage();
    for (Row& row : rows_)
        if (row.shade) row.shade->setVisible(false);
}

void QuizPoint::dropRows() {
    for (Row& row : rows_) {
        Tween::killTweensOf(row.view.get());
        // rowView() hands out the views, so one may outlive this page; its listener captures this
        // and has to go.
        if (row.downListener)
            row.view->removeEventListener(platform::PointerEvent::DOWN, row.downListener);
        // The parent is this page for text rows but grid_ for tiles, so it is looked up.
        if (row.view->parent()) row.view->parent()->removeChild(*row.view);
    }
    rows_.clear();
    tickOrder_.clear();
    selected_ = -1;
    if (grid_ && grid_->parent() == this) removeChild(*grid_);
    grid_.reset();
}

void QuizPoint::destroy() {
    deactivate();
    if (title_txt) {
        Tween::killTweensOf(title_txt.get());
        title_txt->setText("");
    }
    dropRows();
    // Final: build() refuses to run from here on.
    destroyed_ = true;
}

std::shared_ptr<platform::DisplayObject> QuizPoint::rowView(std::size_t index) const {
    return index < rows_.size() ? rows_[index].view : nullptr;
}

bool QuizPoint::isTicked(std::size_t index) const {
    return index < rows_.size() && rows_[index].ticked;
}

bool QuizPoint::shadeShown(std::size_t index) const {
    // Picture tiles have no shade, so this is false for them even while pressed.
    return index < rows_.size() && rows_[index].shade && rows_[index].shade->visible();
}
