/*
 * Draws the dialogs with cairo at the places a DialogLayout gives. Each dialog is painted from
 * back to front: the white box, its texts, then what lies on top, such as spinner, days and
 * buttons. The layout must have been made from the same dialog, because no position is worked out
 * again or checked against the content. Steps that change the line style or the clip are wrapped
 * in cairo_save and cairo_restore, so they do not affect the next one.
 */
#include "platform/device/DialogPainter.h"

#include <cmath>
#include <numbers>
#include <string>

namespace platform {

namespace {
constexpr std::uint32_t TITLE_COLOUR = 0x222222;
constexpr std::uint32_t MESSAGE_COLOUR = 0x555555;
constexpr std::uint32_t LINE_COLOUR = 0xDDDDDD;
constexpr std::uint32_t PRESSED_COLOUR = 0xEEEEEE;
constexpr std::uint32_t NEGATIVE_COLOUR = 0xC62828;
constexpr std::uint32_t CANCEL_COLOUR = 0x6E6E6E;

const char* const MONTHS[] = {"January",   "February", "March",    "April",
                              "May",       "June",     "July",     "August",
                              "September", "October",  "November", "December"};
const char* const WEEKDAYS[] = {"S", "M", "T", "W", "T", "F", "S"};

// Centres by the measured size of the text; a label larger than its rectangle sticks out equally
// on opposite sides.
void centredText(cairo_t* cairo, const std::string& text, const DialogText::Font& font,
                 const Rect& rect, std::uint32_t rgb, double alpha = 1) {
    DialogText block(text, font);
    block.paint(cairo, rect.x + (rect.width - block.width()) / 2,
                rect.y + (rect.height - block.height()) / 2, rgb, alpha);
}
}  // namespace

// Splits 0xRRGGBB into cairo's 0..1 channels: 0xF15B29 becomes 241, 91 and 41, each divided by
// 255.
void DialogPainter::setColour(cairo_t* cairo, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void DialogPainter::roundedRectangle(cairo_t* cairo, const Rect& rect, double radius) {
    // The radius is limited to half the shorter side, or opposite corners would overlap: 100 by 20
    // with radius 14 uses 10.
    const double r = std::min({radius, rect.width / 2, rect.height / 2});
    const double pi = std::numbers::pi;
    // Starts a fresh sub-path, so no line is drawn from an earlier current point. cairo_arc itself
    // joins each corner to the previous one, which makes the straight sides.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, rect.right() - r, rect.top() + r, r, -pi / 2, 0);
    cairo_arc(cairo, rect.right() - r, rect.bottom() - r, r, 0, pi / 2);
    cairo_arc(cairo, rect.left() + r, rect.bottom() - r, r, pi / 2, pi);
    cairo_arc(cairo, rect.left() + r, rect.top() + r, r, pi, 3 * pi / 2);
    cairo_close_path(cairo);
}

// Darkens whatever is already painted, so it must come before the dialog's box.
void DialogPainter::dim(cairo_t* cairo, double width, double height) {
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, 0, 0, 0, 0.4);
    cairo_rectangle(cairo, 0, 0, width, height);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void DialogPainter::paintBox(cairo_t* cairo, const DialogLayout& layout) {
    cairo_save(cairo);
    roundedRectangle(cairo, layout.box, 14 * layout.scale);
    setColour(cairo, 0xFFFFFF);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void DialogPainter::paintTexts(cairo_t* cairo, const std::string& title, const std::string& message,
                               const DialogLayout& layout) {
    // Font and wrap width must be those the layout measured with; otherwise the lines break
    // differently and the text no longer fits its block.
    if (!title.empty())
        DialogText(title, DialogLayout::titleFont(layout.scale), layout.title.width)
            .paint(cairo, layout.title.x, layout.title.y, TITLE_COLOUR);
    if (!message.empty())
        DialogText(message, DialogLayout::messageFont(layout.scale), layout.message.width)
            .paint(cairo, layout.message.x, layout.message.y, MESSAGE_COLOUR);
}

void DialogPainter::paintButtons(cairo_t* cairo, const DialogLayout& layout, int pressed) {
    // Without this return, front() below would be called on an empty list.
    if (layout.buttons.empty()) return;
    cairo_save(cairo);
    // The box's rounded bottom corners clip the pressed fill.
    roundedRectangle(cairo, layout.box, 14 * layout.scale);
    // The clip also uses up the path, and it holds for the labels and lines until the restore at
    // the end.
    cairo_clip(cairo);
    for (const auto& button : layout.buttons) {
        // pressed is compared with the button's index, not its position. A value no button
        // carries, such as the -1 from buttonAt(), highlights none.
        if (button.index == pressed) {
            setColour(cairo, PRESSED_COLOUR);
            cairo_rectangle(cairo, button.rect.x, button.rect.y, button.rect.width,
                            button.rect.height);
            cairo_fill(cairo);
        }
        // Positive in the accent, bold; negative in red, bold; cancel in grey, regular.
        DialogText::Font font = DialogLayout::buttonFont(layout.scale);
        std::uint32_t colour = DialogLayout::ACCENT;
        if (button.style == DialogService::ButtonStyle::Negative) colour = NEGATIVE_COLOUR;
        if (button.style == DialogService::ButtonStyle::Cancel) {
            colour = CANCEL_COLOUR;
            // font is made anew for each button, so the next one is bold again.
            font.weight = DialogText::Weight::Regular;
        }
        centredText(cairo, button.label, font, button.rect, colour);
    }
    // The lines are stroked after all fills, so a pressed button cannot cover them.
    setColour(cairo, LINE_COLOUR);
    // At least one unit wide, so the lines stay visible on small stages.
    cairo_set_line_width(cairo, std::max(1.0, layout.scale));
    const Rect& first = layout.buttons.front().rect;
    cairo_move_to(cairo, layout.box.left(), first.top());
    cairo_line_to(cairo, layout.box.right(), first.top());
    // Starts at the second button, as each line sits on a left edge: three buttons get two
    // dividers.
    for (std::size_t i = 1; i < layout.buttons.size(); ++i) {
        const Rect& rect = layout.buttons[i].rect;
        cairo_move_to(cairo, rect.left(), rect.top());
        cairo_line_to(cairo, rect.left(), rect.bottom());
    }
    cairo_stroke(cairo);
    cairo_restore(cairo);
}

void DialogPainter::paintAlert(cairo_t* cairo, const DialogService::Alert& alert,
                               const DialogLayout& layout, int pressed) {
    paintBox(cairo, layout);
    paintTexts(cairo, alert.title, alert.message, layout);
    paintButtons(cairo, layout, pressed);
}

void DialogPainter::paintProgress(cairo_t* cairo, const DialogService::Progress& dialog,
                                  const DialogLayout& layout, double turn) {
    paintBox(cairo, layout);
    paintTexts(cairo, dialog.title, dialog.message, layout);
    // Twelve spokes fading behind the leading one.
    cairo_save(cairo);
    cairo_set_line_width(cairo, layout.spinnerRadius / 4);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    // Only the fraction of turn matters for the picture: 1.25 gives 15 % 12 = 3, the same spoke as
    // 0.25.
    const int lead = static_cast<int>(std::floor(turn * 12)) % 12;
    for (int i = 0; i < 12; ++i) {
        const double angle = i * std::numbers::pi / 6;
        // Adding 12 keeps the distance from going negative. With lead 3, spoke 3 is 0 behind and
        // opaque, while spoke 4 is 11 behind.
        const int behind = (lead - i + 12) % 12;
        // Dividing by 13 rather than 12 leaves even the last spoke faintly visible, at 2/13.
        setColour(cairo, DialogLayout::ACCENT, 1 - behind / 13.0);
        const Point& c = layout.spinnerCentre;
        const double r = layout.spinnerRadius;
        // Spokes run from half the radius to the full radius, which leaves the middle open.
        cairo_move_to(cairo, c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5);
        cairo_line_to(cairo, c.x + std::cos(angle) * r, c.y + std::sin(angle) * r);
        cairo_stroke(cairo);
    }
    cairo_restore(cairo);
}

void DialogPainter::paintPicker(cairo_t* cairo, const DialogService::OpenPicker& picker,
                                const DialogLayout& layout, int pressed) {
    const double s = layout.scale;
    paintBox(cairo, layout);
    // The picker has no message, and the empty string makes paintTexts() draw the title alone.
    paintTexts(cairo, picker.options.title, "", layout);

    const DialogDate& selection = picker.selection;
    // The month is used as an array index without a check, so the selection must hold 1 to 12.
    const std::string month =
        std::string(MONTHS[selection.month - 1]) + " " + std::to_string(selection.year);
    centredText(cairo, month, DialogLayout::titleFont(s), layout.monthRow, TITLE_COLOUR);
    centredText(cairo, "<", DialogLayout::titleFont(s), layout.previousMonth, DialogLayout::ACCENT);
    centredText(cairo, ">", DialogLayout::titleFont(s), layout.nextMonth, DialogLayout::ACCENT);

    // The same seventh of the inner width as the layout's day cells, so each letter stands above
    // its column.
    const double cell = layout.weekdayRow.width / 7;
    for (int i = 0; i < 7; ++i)
        centredText(
            cairo, WEEKDAYS[i], DialogLayout::messageFont(s * 0.85),
            {layout.weekdayRow.x + i * cell, layout.weekdayRow.y, cell, layout.weekdayRow.height},
            MESSAGE_COLOUR);

    // Read once before the loop, so all days are compared with the same date even around midnight.
    const DialogDate today = DialogDate::today();
    for (const auto& day : layout.days) {
        const bool selected = day.date == selection;
        if (selected) {
            cairo_save(cairo);
            setColour(cairo, DialogLayout::ACCENT);
            // The shorter side decides, so the circle stays inside its cell: 72 by 58 gives a
            // radius of about 24.
            const double radius = std::min(day.rect.width, day.rect.height) * 0.42;
            cairo_arc(cairo, day.rect.x + day.rect.width / 2, day.rect.y + day.rect.height / 2,
                      radius, 0, 2 * std::numbers::pi);
            cairo_fill(cairo);
            cairo_restore(cairo);
        }
        // The selection wins over today: its number is white on the filled circle, and today has
        // the accent colour only while another day is selected.
        const std::uint32_t colour =
            selected ? 0xFFFFFF : (day.date == today ? DialogLayout::ACCENT : TITLE_COLOUR);
        centredText(cairo, std::to_string(day.date.day), DialogLayout::messageFont(s), day.rect,
                    colour);
    }
    paintButtons(cairo, layout, pressed);
}

}  // namespace platform
