/*
 * Draws a text input on the stage as an overlay and feeds it pointer and key events. The stage
 * calls back for painting, area and input; edits go to the base class, whose changed() marks the
 * overlay for redrawing. No layout is cached: painting and hit testing each build one with
 * layOut() and place it with origin(), which also scrolls the caret into view, so both agree on
 * where the characters are. Pango counts in UTF-8 bytes while the base class counts in characters,
 * so indices are converted at each crossing.
 */
#include "platform/device/TextInputDesktop.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/device/DialogPainter.h"
#include "platform/device/DialogText.h"
#include "platform/device/TextInputText.h"
#include "platform/display/Stage.h"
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

// The caret's place relative to the layout's top left corner, in pixels and with no width. The
// index is in bytes, so callers convert their character index first.
Rect caretRect(const DialogText& text, std::size_t byteIndex) {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(text.layout(), static_cast<int>(byteIndex), &strong, nullptr);
    return {PangoUnits::toPixels(strong.x), PangoUnits::toPixels(strong.y), 0,
            PangoUnits::toPixels(strong.height)};
}
}  // namespace

TextInputDesktop::TextInputDesktop(const std::shared_ptr<Stage>& stage, TextInputLines lines,
                                   ClipboardReader clipboard)
    : TextInput(lines), stage_(stage), clipboard_(std::move(clipboard)) {
    // Without a stage the input still holds and edits text; it is just not drawn or sent events.
    if (!stage) return;
    Overlay overlay;
    // These callbacks capture this, so the overlay must not outlive the object; the destructor
    // removes it.
    overlay.paint = [this](cairo_t* cairo) { paint(cairo); };
    overlay.area = [this] { return visible() ? viewport() : Rect{}; };
    overlay.pointer = [this](const PointerEvent& event) { return pointer(event); };
    overlay.key = [this](const KeyEvent& event) { return key(event); };
    overlay_ = stage->overlays().add(std::move(overlay));
}

TextInputDesktop::~TextInputDesktop() {
    // The stage is held weakly and may be gone already, and its overlays with it.
    if (auto stage = stage_.lock()) stage->overlays().remove(overlay_);
}

void TextInputDesktop::changed() {
    if (auto stage = stage_.lock()) stage->overlays().invalidate(overlay_);
}

std::unique_ptr<DialogText> TextInputDesktop::layOut() const {
    DialogText::Font font;
    font.family = fontFamily();
    font.size = fontSize();
    font.weight =
        fontWeight() == Weight::Bold ? DialogText::Weight::Bold : DialogText::Weight::Regular;
    font.posture = fontPosture() == Posture::Italic ? DialogText::Posture::Italic
                                                    : DialogText::Posture::Upright;
    std::optional<double> wrap;
    // Only a multi-line input wraps; a single line stays whole and scrolls sideways.
    if (multiline()) wrap = viewport().width;
    // Built from the shown characters, so byte offsets must be taken from them too: in a password,
    // caret 2 lies at byte 6, as a bullet takes three bytes.
    auto text = std::make_unique<DialogText>(TextInputText::encode(shownCharacters()), font, wrap);
    text->setLanguage(locale());
    if (lineHeight() > 0) {
        // Lines as far apart as the host asked, so they sit where its drawn text's lines do.
        PangoAttrList* attributes = pango_layout_get_attributes(text->layout());
        // The list returned belongs to the layout, and setting a new one replaces it whole. Adding
        // to a copy keeps the attributes already there.
        attributes = attributes ? pango_attr_list_copy(attributes) : pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(static_cast<int>(
                                               std::lround(lineHeight() * PANGO_SCALE))));
        pango_layout_set_attributes(text->layout(), attributes);
        // The layout holds its own reference, so this one is given back.
        pango_attr_list_unref(attributes);
    }
    // A wrapped text lines up within its width; a single line is placed by origin().
    const double share = alignmentShare(textAlign());
    if (multiline() && share > 0)
        text->setAlignment(share < 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_RIGHT);
    return text;
}

// Answers where the layout's top left corner goes on the stage. Though const, it updates scroll_,
// starting from the last position so the view moves only as far as the caret requires.
Point TextInputDesktop::origin(const DialogText& text) const {
    const Rect& view = viewport();
    const Rect caret =
        caretRect(text, TextInputText::byteOffset(shownCharacters(), selectionActiveIndex()));
    if (multiline()) {
        scroll_.x = 0;
        // With a view 100 high and a caret bottom at 130, scroll_.y goes from 0 to 30.
        if (caret.bottom() - scroll_.y > view.height) scroll_.y = caret.bottom() - view.height;
        if (caret.top() < scroll_.y) scroll_.y = caret.top();
        // Stops at the last line, so no gap stays below after text is deleted.
        scroll_.y = std::max(0.0, std::min(scroll_.y, text.height() - view.height));
        scroll_.y = std::max(0.0, scroll_.y);
        return {view.x, view.y - scroll_.y};
    }
    // Holds back 2 pixels at the right so a caret after the last character is not clipped; at the
    // default font size it is about 1.7 wide.
    const double room = std::max(0.0, view.width - 2);
    if (caret.x - scroll_.x > room) scroll_.x = caret.x - room;
    if (caret.x < scroll_.x) scroll_.x = caret.x;
    // Once text is deleted, the scroll falls back so that the remaining line fills the room again.
    scroll_.x = std::max(0.0, std::min(scroll_.x, std::max(0.0, text.width() - room)));
    scroll_.y = 0;
    const double lineHeight = caret.height > 0 ? caret.height : text.height();
    // A line shorter than the room lines up as asked; a longer one scrolls with the caret.
    const double free = std::max(0.0, room - text.width());
    // Centred text 40 wide in a room of 100 starts 30 in. Text wider than the room has no free
    // space, so only the scroll moves it. Vertically the line sits in the middle of the view.
    return {view.x - scroll_.x + free * alignmentShare(textAlign()),
            view.y + (view.height - lineHeight) / 2};
}

void TextInputDesktop::paint(cairo_t* cairo) const {
    const Rect& view = viewport();
    if (!visible() || view.isEmpty()) return;
    const auto text = layOut();
    const Point at = origin(*text);
    const std::u32string shown = shownCharacters();

    cairo_save(cairo);
    cairo_rectangle(cairo, view.x, view.y, view.width, view.height);
    // Scrolled text reaches beyond the viewport, so all drawing is clipped to it until the restore
    // at the end.
    cairo_clip(cairo);

    const std::size_t low = std::min(selectionAnchorIndex(), selectionActiveIndex());
    const std::size_t high = std::max(selectionAnchorIndex(), selectionActiveIndex());
    if (low != high) {
        const int start = static_cast<int>(TextInputText::byteOffset(shown, low));
        const int end = static_cast<int>(TextInputText::byteOffset(shown, high));
        DialogPainter::setColour(cairo, 0x3399FF, 0.35);
        PangoLayoutIter* iter = pango_layout_get_iter(text->layout());
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            int* ranges = nullptr;
            int count = 0;
            // One selection can cover several separate stretches of a line when reading directions
            // mix, so Pango returns pairs of left and right edges in an array the caller frees.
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
        // All rectangles are filled as one path, so the translucent colour is not laid twice where
        // lines overlap.
        cairo_fill(cairo);
    }

    // Drawn after the highlight, so the letters lie on top of it.
    text->paint(cairo, at.x, at.y, color());

    if (hasFocus()) {
        const Rect caret =
            caretRect(*text, TextInputText::byteOffset(shown, selectionActiveIndex()));
        DialogPainter::setColour(cairo, color());
        const double height = caret.height > 0 ? caret.height : fontSize();
        // The caret grows with the font but never gets thinner than one pixel: size 7 gives 1,
        // size 28 gives 2.
        cairo_rectangle(cairo, at.x + caret.x, at.y + caret.y, std::max(1.0, fontSize() / 14),
                        height);
        cairo_fill(cairo);
    }
    cairo_restore(cairo);
}

std::size_t TextInputDesktop::indexAt(const Point& stagePoint) const {
    const auto text = layOut();
    const Point at = origin(*text);
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(text->layout(), PangoUnits::fromPixels(stagePoint.x - at.x),
                             PangoUnits::fromPixels(stagePoint.y - at.y), &index, &trailing);
    const std::u32string shown = shownCharacters();
    // The index is the byte where the character under the point starts; trailing is above 0 when
    // the point lies in its far half, which puts the caret after it.
    return TextInputText::characterIndex(shown, static_cast<std::size_t>(index)) + trailing;
}

bool TextInputDesktop::pointer(const PointerEvent& event) {
    const Point point{event.stageX(), event.stageY()};
    if (event.type() == PointerEvent::DOWN) {
        if (visible() && viewport().contains(point)) {
            // Focus comes first, then the press sets both selection ends, so a following drag
            // extends from here.
            assignFocus();
            moveCaret(indexAt(point), Extend::Move);
            dragging_ = true;
            return true;
        }
        // A tap elsewhere closes the keyboard and still reaches the tree.
        releaseFocus();
        return false;
    }
    // After a press inside, moves and the release belong to this input even when the pointer
    // leaves the viewport.
    if (!dragging_) return false;
    if (event.type() == PointerEvent::MOVE) moveCaret(indexAt(point), Extend::Select);
    if (event.type() == PointerEvent::UP) dragging_ = false;
    return true;
}

bool TextInputDesktop::key(const KeyEvent& event) {
    if (!hasFocus()) return false;
    // Characters arrive through this event and not through key presses, which only edit or move
    // the caret.
    if (event.type() == KeyEvent::TEXT_INPUT) {
        insertText(event.text());
        return true;
    }
    if (event.type() == KeyEvent::KEY_UP) {
        keyUp(event.keyCode(), event.modifiers());
        return true;
    }
    // The phone's back key stays the app's.
    if (event.keyCode() == KeyEvent::BACK) return false;
    const bool command = event.has(KeyEvent::Control) || event.has(KeyEvent::Meta);
    if (command && (event.keyCode() == 'v' || event.keyCode() == 'V')) {
        // This path bypasses keyDown(), so the event is sent here to let listeners see the paste
        // keys too.
        dispatchEvent(KeyEvent(KEY_DOWN, event.keyCode(), event.modifiers()));
        if (clipboard_) insertText(clipboard_());
        return true;
    }
    // The answer is ignored: the focused input also consumes presses that edit nothing, so they
    // don't reach the stage's content.
    keyDown(event.keyCode(), event.modifiers());
    return true;
}

}  // namespace platform
