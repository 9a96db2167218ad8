/*
 * Lays the input's text out with Pango on each call, finds where that layout sits in the viewport,
 * and draws the selection, the text and the caret from it, in that order. paint() and indexAt()
 * both go through layOut() and origin(), so a click is resolved against the same placement that is
 * drawn. The state kept between calls is scroll_, which origin() updates even from a hit test. The
 * input counts in characters and Pango in UTF-8 bytes, so each index crosses through
 * TextInputText, measured over the shown characters.
 */
#include "platform/device/TextInputPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/device/DialogPainter.h"
#include "platform/device/DialogText.h"
#include "platform/device/TextInputText.h"
#include "platform/text/PangoUnits.h"

namespace platform {

namespace {
using text::PangoUnits;

// Where the text lines up in the viewport: 0 at the left, 1/2 centred, 1 at the right.
double alignmentShare(const std::string& align) {
    if (align == "center") return 0.5;
    if (align == "right" || align == "end") return 1;
    return 0;
}

// The result is relative to the layout's top-left and has no width; paint() chooses how thick the
// bar is.
Rect caretRect(const DialogText& text, std::size_t byteIndex) {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(text.layout(), static_cast<int>(byteIndex), &strong, nullptr);
    return {PangoUnits::toPixels(strong.x), PangoUnits::toPixels(strong.y), 0,
            PangoUnits::toPixels(strong.height)};
}
}  // namespace

std::unique_ptr<DialogText> TextInputPainter::layOut(const TextInput& input) const {
    DialogText::Font font;
    font.family = input.fontFamily();
    font.size = input.fontSize();
    font.weight = input.fontWeight() == TextInput::Weight::Bold ? DialogText::Weight::Bold
                                                                : DialogText::Weight::Regular;
    font.posture = input.fontPosture() == TextInput::Posture::Italic ? DialogText::Posture::Italic
                                                                     : DialogText::Posture::Upright;
    // Left unset, a single line keeps its natural width however long it is, and origin() scrolls
    // it.
    std::optional<double> wrap;
    if (input.multiline()) wrap = input.viewport().width;
    auto text =
        std::make_unique<DialogText>(TextInputText::encode(input.shownCharacters()), font, wrap);
    text->setLanguage(input.locale());
    if (input.lineHeight() > 0) {
        // Lines as far apart as the host asked, so they sit where its drawn text's lines do.
        PangoAttrList* attributes = pango_layout_get_attributes(text->layout());
        // The layout owns the list it returns, so the line height goes into a copy, which also
        // keeps the attributes already set.
        attributes = attributes ? pango_attr_list_copy(attributes) : pango_attr_list_new();
        // Pango wants whole units of 1/PANGO_SCALE: a line height of 18.5 becomes 18944.
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(static_cast<int>(
                                               std::lround(input.lineHeight() * PANGO_SCALE))));
        pango_layout_set_attributes(text->layout(), attributes);
        // The layout holds its own reference by now, so this one is given up.
        pango_attr_list_unref(attributes);
    }
    // A wrapped text lines up within its width; a single line is placed by origin().
    const double share = alignmentShare(input.textAlign());
    if (input.multiline() && share > 0)
        text->setAlignment(share < 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_RIGHT);
    return text;
}

Point TextInputPainter::origin(const TextInput& input, const DialogText& text) const {
    const Rect& view = input.viewport();
    // The active index is the end of the selection that moves, so a growing selection scrolls with
    // it.
    const Rect caret = caretRect(
        text, TextInputText::byteOffset(input.shownCharacters(), input.selectionActiveIndex()));
    if (input.multiline()) {
        scroll_.x = 0;
        // With a height of 100 and a caret bottom at 130, a scroll of 0 becomes 30. The top is
        // tested second, so a caret taller than the viewport shows its upper part.
        if (caret.bottom() - scroll_.y > view.height) scroll_.y = caret.bottom() - view.height;
        if (caret.top() < scroll_.y) scroll_.y = caret.top();
        // Deleting text can leave the old scroll beyond the end, and this pulls it back. Text of
        // height 60 in a view of 100 gives -40 from the inner step, which the outer one raises to
        // 0.
        scroll_.y = std::max(0.0, std::min(scroll_.y, text.height() - view.height));
        scroll_.y = std::max(0.0, scroll_.y);
        return {view.x, view.y - scroll_.y};
    }
    // The caret is drawn rightward from its position, so with the full width as room a caret at
    // the end of a long line would start at the clip edge and vanish.
    const double room = std::max(0.0, view.width - 2);
    if (caret.x - scroll_.x > room) scroll_.x = caret.x - room;
    if (caret.x < scroll_.x) scroll_.x = caret.x;
    // Text 250 wide in a room of 100 scrolls by 150 at most. Text that fits has a limit of 0, so
    // the scroll and the free space below never shift the line together.
    scroll_.x = std::max(0.0, std::min(scroll_.x, std::max(0.0, text.width() - room)));
    scroll_.y = 0;
    const double lineHeight = caret.height > 0 ? caret.height : text.height();
    // A line shorter than the room lines up as asked; a longer one scrolls with the caret.
    const double free = std::max(0.0, room - text.width());
    // Centred text 40 wide in a room of 100 has 60 free and starts 30 in. Vertically the line is
    // centred by its caret's height.
    return {view.x - scroll_.x + free * alignmentShare(input.textAlign()),
            view.y + (view.height - lineHeight) / 2};
}

void TextInputPainter::paint(cairo_t* cairo, const TextInput& input, Caret caret) const {
    const Rect& view = input.viewport();
    // Leaving before the layout is made also leaves scroll_ as it was.
    if (!input.visible() || view.isEmpty()) return;
    const auto text = layOut(input);
    const Point at = origin(input, *text);
    const std::u32string shown = input.shownCharacters();

    // The restore at the end lifts the clip again, so the caller's later drawing is not cut to
    // this viewport.
    cairo_save(cairo);
    cairo_rectangle(cairo, view.x, view.y, view.width, view.height);
    cairo_clip(cairo);

    // Selecting backwards puts the active index before the anchor, while the byte range below has
    // to run forwards.
    const std::size_t low = std::min(input.selectionAnchorIndex(), input.selectionActiveIndex());
    const std::size_t high = std::max(input.selectionAnchorIndex(), input.selectionActiveIndex());
    if (low != high) {
        const int start = static_cast<int>(TextInputText::byteOffset(shown, low));
        const int end = static_cast<int>(TextInputText::byteOffset(shown, high));
        DialogPainter::setColour(cairo, 0x3399FF, 0.35);
        PangoLayoutIter* iter = pango_layout_get_iter(text->layout());
        // A fresh iterator already stands on the first line, so the test for a next one comes
        // last.
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            int* ranges = nullptr;
            int count = 0;
            // One line may give several ranges, as where left-to-right and right-to-left text mix.
            // They come as pairs of left and right edges, in an array the caller frees.
            pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
            for (int i = 0; i < count; ++i) {
                const double left = PangoUnits::toPixels(ranges[2 * i]);
                const double right = PangoUnits::toPixels(ranges[2 * i + 1]);
                cairo_rectangle(cairo, at.x + left, at.y + PangoUnits::toPixels(logical.y),
                                right - left, PangoUnits::toPixels(logical.height));
            }
            g_free(ranges);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // All the rectangles are filled as one path, so the translucent colour is not laid twice
        // where lines overlap.
        cairo_fill(cairo);
    }

    text->paint(cairo, at.x, at.y, input.color());

    if (caret == Caret::Shown && input.hasFocus()) {
        const Rect bar =
            caretRect(*text, TextInputText::byteOffset(shown, input.selectionActiveIndex()));
        DialogPainter::setColour(cairo, input.color());
        const double height = bar.height > 0 ? bar.height : input.fontSize();
        // The bar grows with the font but is never thinner than 1: size 28 gives 2, size 10 gives
        // 1.
        cairo_rectangle(cairo, at.x + bar.x, at.y + bar.y, std::max(1.0, input.fontSize() / 14),
                        height);
        cairo_fill(cairo);
    }
    cairo_restore(cairo);
}

std::size_t TextInputPainter::indexAt(const TextInput& input, const Point& stagePoint) const {
    const auto text = layOut(input);
    const Point at = origin(input, *text);
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(text->layout(), PangoUnits::fromPixels(stagePoint.x - at.x),
                             PangoUnits::fromPixels(stagePoint.y - at.y), &index, &trailing);
    const std::u32string shown = input.shownCharacters();
    // Pango answers with the byte where the hit character starts, plus how many characters to step
    // past it. A click on the right half of the first letter gives 0 and 1, so the caret goes to
    // index 1.
    return TextInputText::characterIndex(shown, static_cast<std::size_t>(index)) + trailing;
}

}  // namespace platform
