/*
 * Computes the rectangles of alerts, progress dialogs and the date picker. Each layout is stacked
 * downwards from a box at y 0, with a running y that measured text pushes along. Only when the box
 * height is known does centre() move the finished parts to the middle of the stage, so it has to
 * be the last step. The results are plain stage coordinates, which buttonAt() and dayAt() search
 * directly.
 */
#include "platform/device/DialogLayout.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double DESIGN_WIDTH = 640;

// A stage 1280 wide gives scale 2; a width of zero or less falls back to 1, so sizes do not
// collapse to nothing.
double scaleOf(double stageWidth) {
    return stageWidth > 0 ? stageWidth / DESIGN_WIDTH : 1;
}

// A row of equal buttons along the bottom of the box; the rects are filled in here.
void layButtons(DialogLayout& layout, std::vector<DialogLayout::Button> buttons, double top) {
    const double height = 84 * layout.scale;
    // The max avoids dividing by zero when there are no buttons. Two buttons in a box 540 wide get
    // 270 each.
    const double width = layout.box.width / std::max<std::size_t>(1, buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].rect = {layout.box.x + i * width, top, width, height};
        layout.buttons.push_back(std::move(buttons[i]));
    }
    // The box ends where the button row ends. An empty row still takes its height.
    layout.box.height = top + height - layout.box.y;
}

// Moves every part by the same distance. A new rectangle in DialogLayout must be added here too,
// or it stays where it was before centring.
void centre(DialogLayout& layout, double stageHeight) {
    // A box of 300 on a stage of 960 moves down by 330. One taller than the stage starts at y 0,
    // so its top stays in view.
    const double shift = std::max(0.0, (stageHeight - layout.box.height) / 2) - layout.box.y;
    auto move = [shift](Rect& rect) { rect.y += shift; };
    move(layout.box);
    move(layout.title);
    move(layout.message);
    move(layout.monthRow);
    move(layout.previousMonth);
    move(layout.nextMonth);
    move(layout.weekdayRow);
    for (auto& button : layout.buttons)
        move(button.rect);
    for (auto& day : layout.days)
        move(day.rect);
    layout.spinnerCentre.y += shift;
}

// Empty text measures 0, which callers also use to leave out the gap below a missing title.
double textHeight(const std::string& text, const DialogText::Font& font, double width) {
    if (text.empty()) return 0;
    return DialogText(text, font, width).height();
}
}  // namespace

DialogText::Font DialogLayout::titleFont(double scale) {
    return {"Lato", 30 * scale, DialogText::Weight::Bold};
}
DialogText::Font DialogLayout::messageFont(double scale) {
    return {"Lato", 26 * scale};
}
DialogText::Font DialogLayout::buttonFont(double scale) {
    return {"Lato", 27 * scale, DialogText::Weight::Bold};
}

DialogLayout DialogLayout::alert(const DialogService::Alert& alert, double stageWidth,
                                 double stageHeight) {
    DialogLayout layout;
    layout.scale = scaleOf(stageWidth);
    const double s = layout.scale;
    // On a stage 640 wide this is min(560, 540) = 540, so the box starts at x 50 and the text
    // wraps at 540 - 2 * 36 = 468.
    const double width = std::min(stageWidth - 80 * s, 540 * s);
    const double padding = 36 * s;
    layout.box = {(stageWidth - width) / 2, 0, width, 0};
    const double textWidth = width - 2 * padding;
    double y = padding;
    const double titleHeight = textHeight(alert.title, titleFont(s), textWidth);
    layout.title = {layout.box.x + padding, y, textWidth, titleHeight};
    if (titleHeight > 0) y += titleHeight + 16 * s;
    const double messageHeight = textHeight(alert.message, messageFont(s), textWidth);
    layout.message = {layout.box.x + padding, y, textWidth, messageHeight};
    y += messageHeight + padding;

    std::vector<Button> buttons;
    // The index is tied to the button's role, not its place in the row: without a cancel button
    // the first one drawn still has index 1.
    if (alert.hasButton(0)) buttons.push_back({0, alert.cancelLabel, {}, alert.styleOf(0)});
    for (std::size_t i = 0; i < alert.otherLabels.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        buttons.push_back({index, alert.otherLabels[i], {}, alert.styleOf(index)});
    }
    layButtons(layout, std::move(buttons), y);
    centre(layout, stageHeight);
    return layout;
}

DialogLayout DialogLayout::progress(const DialogService::Progress& dialog, double stageWidth,
                                    double stageHeight) {
    DialogLayout layout;
    layout.scale = scaleOf(stageWidth);
    const double s = layout.scale;
    const double width = std::min(stageWidth - 80 * s, 540 * s);
    const double padding = 36 * s;
    layout.spinnerRadius = 24 * s;
    layout.box = {(stageWidth - width) / 2, 0, width, 0};
    // At scale 1 the text starts 36 + 48 + 28 = 112 from the box's left edge, clear of the
    // spinner, and 392 remain for wrapping.
    const double textLeft = layout.box.x + padding + 2 * layout.spinnerRadius + 28 * s;
    const double textWidth = layout.box.right() - padding - textLeft;
    double y = padding;
    const double titleHeight = textHeight(dialog.title, titleFont(s), textWidth);
    layout.title = {textLeft, y, textWidth, titleHeight};
    if (titleHeight > 0) y += titleHeight + 10 * s;
    const double messageHeight = textHeight(dialog.message, messageFont(s), textWidth);
    layout.message = {textLeft, y, textWidth, messageHeight};
    y += messageHeight;
    // The taller of text and spinner decides. With no text at scale 1 the box is 36 + 48 + 36 =
    // 120 high.
    const double height = std::max(y, padding + 2 * layout.spinnerRadius) + padding;
    layout.box.height = height;
    // Half the height is the box's middle only because box.y is still 0; centre() shifts the point
    // along with the box.
    layout.spinnerCentre = {layout.box.x + padding + layout.spinnerRadius, height / 2};
    centre(layout, stageHeight);
    return layout;
}

DialogLayout DialogLayout::picker(const DialogService::OpenPicker& picker, double stageWidth,
                                  double stageHeight) {
    DialogLayout layout;
    layout.scale = scaleOf(stageWidth);
    const double s = layout.scale;
    const double width = std::min(stageWidth - 60 * s, 560 * s);
    const double padding = 28 * s;
    layout.box = {(stageWidth - width) / 2, 0, width, 0};
    const double inner = width - 2 * padding;
    const double left = layout.box.x + padding;
    double y = padding;
    const double titleHeight = textHeight(picker.options.title, titleFont(s), inner);
    layout.title = {left, y, inner, titleHeight};
    if (titleHeight > 0) y += titleHeight + 12 * s;

    const double rowHeight = 64 * s;
    layout.monthRow = {left, y, inner, rowHeight};
    // The arrows are squares at both ends of the month row and lie inside it, so the row itself
    // stays centred in the box.
    layout.previousMonth = {left, y, rowHeight, rowHeight};
    layout.nextMonth = {left + inner - rowHeight, y, rowHeight, rowHeight};
    y += rowHeight;
    layout.weekdayRow = {left, y, inner, 40 * s};
    y += 40 * s;

    const DialogDate first{picker.selection.year, picker.selection.month, 1};
    // The number of empty cells before the 1st, since Sunday is both weekday 0 and the first
    // column.
    const int offset = first.weekday();
    const int length = DialogDate::daysInMonth(first.year, first.month);
    const double cell = inner / 7;
    const double cellHeight = 58 * s;
    for (int day = 1; day <= length; ++day) {
        // With offset 3, day 15 has slot 17, which is column 3 of row 2, both counted from 0.
        const int slot = offset + day - 1;
        layout.days.push_back(
            {{first.year, first.month, day},
             {left + (slot % 7) * cell, y + (slot / 7) * cellHeight, cell, cellHeight}});
    }
    // Six rows are reserved for every month, so the box keeps its height while the user pages. Six
    // are enough: offset 6 and 31 days end at slot 36, in row 5.
    y += 6 * cellHeight + padding / 2;

    using Style = DialogService::ButtonStyle;
    std::vector<Button> buttons;
    buttons.push_back({PICKER_CANCEL, picker.options.cancelLabel, {}, Style::Cancel});
    if (!picker.options.todayLabel.empty())
        buttons.push_back({PICKER_TODAY, picker.options.todayLabel, {}, Style::Positive});
    buttons.push_back({PICKER_ACCEPT, picker.options.acceptLabel, {}, Style::Positive});
    layButtons(layout, std::move(buttons), y);
    centre(layout, stageHeight);
    return layout;
}

// Returns the button's own index, not its position in the list, so it stays right when the picker
// has no today button.
int DialogLayout::buttonAt(const Point& point) const {
    for (const auto& button : buttons)
        if (button.rect.contains(point)) return button.index;
    return -1;
}

// The pointer refers into days and is valid only while this layout exists and its days are
// unchanged.
const DialogLayout::Day* DialogLayout::dayAt(const Point& point) const {
    for (const auto& day : days)
        if (day.rect.contains(point)) return &day;
    return nullptr;
}

}  // namespace platform
