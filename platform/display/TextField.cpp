/*
 * Keeps the text as it was set and derives from it the markup, the plain text and the links; the
 * layout is built from those when first asked for. Setters that affect the content go through
 * contentChanged(), which refreshes the derived values, drops the layout and refits an auto-sized
 * box. Sizes, scrolling, link lookup and drawn bounds all read that one layout. Taps are matched
 * by remembering the link under the press until the pointer lifts.
 */
#include "platform/display/TextField.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>

#include "platform/display/InputEvents.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

// A line counts as shown when it fits within this much of the visible height.
constexpr double FIT_TOLERANCE = 0.01;

}  // namespace

TextField::TextField() {
    // Brings markup and plain text in step with the empty source before any setter runs.
    contentChanged();
}

TextField::~TextField() = default;

std::string TextField::text() const {
    return plainText_;
}

void TextField::setText(const std::string& text) {
    // The mode is compared too: the same string means different content as plain text and as HTML.
    if (!html_ && source_ == text) return;
    source_ = text;
    html_ = false;
    contentChanged();
}

std::string TextField::htmlText() const {
    return html_ ? source_ : text::HtmlMarkup::escapeText(source_);
}

void TextField::setHtmlText(const std::string& html) {
    if (html_ && source_ == html) return;
    source_ = html;
    html_ = true;
    contentChanged();
}

void TextField::setDefaultTextFormat(const text::TextFormat& format) {
    if (format_ == format) return;
    format_ = format;
    contentChanged();
}

void TextField::setMultiline(bool multiline) {
    if (multiline_ == multiline) return;
    // Line breaks are kept or dropped while the HTML is translated, so the source must be
    // translated again.
    multiline_ = multiline;
    contentChanged();
}

void TextField::setWordWrap(bool wordWrap) {
    if (wordWrap_ == wordWrap) return;
    wordWrap_ = wordWrap;
    contentChanged();
}

void TextField::setAutoSize(AutoSize autoSize) {
    if (autoSize_ == autoSize) return;
    autoSize_ = autoSize;
    // The layout stays valid, since only the box changes. Switching to None leaves the box at its
    // present size.
    applyAutoSize();
}

void TextField::setWidth(double width) {
    // Clamped before the comparison, so a negative width on a box of width 0 is no change.
    width = std::max(0.0, width);
    if (boxWidth_ == width) return;
    boxWidth_ = width;
    // Only a wrapping field lays out against its width; alignment shifts are computed on paint.
    if (wordWrap_) {
        layout_.reset();
        ++layoutRevision_;
    }
    invalidate(Invalidation::Content);
    // Without word wrap, an auto-sized box goes straight back to its text's width; with it, the
    // new width stays and the height follows.
    applyAutoSize();
}

void TextField::setHeight(double height) {
    height = std::max(0.0, height);
    if (boxHeight_ == height) return;
    boxHeight_ = height;
    invalidate(Invalidation::Content);
    applyAutoSize();
}

// The order matters: the derived text is renewed and the old layout dropped before
// applyAutoSize(), which may build the new layout at once.
void TextField::contentChanged() {
    if (html_) {
        const auto breaks = multiline_ ? text::LineBreaks::Kept : text::LineBreaks::Dropped;
        text::MarkupTranslation translation =
            text::HtmlMarkup::translate(source_, format_.size, breaks);
        markup_ = std::move(translation.markup);
        plainText_ = std::move(translation.plainText);
        links_ = std::move(translation.links);
    } else {
        // Markup and plain text both come from the cleaned string, so they describe the same
        // characters, while source_ keeps the text as given.
        plainText_ = text::Utf8::makeMarkupSafe(source_);
        markup_ = text::HtmlMarkup::escapeText(plainText_);
        links_.clear();
    }
    layout_.reset();
    ++layoutRevision_;
    invalidate(Invalidation::Content);
    listenForLinks();
    applyAutoSize();
}

// Only a field with links listens to the pointer, so plain fields look like plain objects to
// anyone asking what listens.
void TextField::listenForLinks() {
    // An id of 0 means not listening, so repeated content changes neither add a second pair of
    // listeners nor remove one twice.
    if (!links_.empty() && downListener_ == 0) {
        downListener_ =
            addEventListener(PointerEvent::DOWN, [this](Event& event) { pointerDown(event); });
        upListener_ =
            addEventListener(PointerEvent::UP, [this](Event& event) { pointerUp(event); });
    } else if (links_.empty() && downListener_ != 0) {
        removeEventListener(PointerEvent::DOWN, downListener_);
        removeEventListener(PointerEvent::UP, upListener_);
        downListener_ = upListener_ = 0;
        pressedLink_.reset();
    }
}

std::optional<double> TextField::wrapWidth() const {
    if (!wordWrap_) return std::nullopt;
    // A box 100 wide wraps at 96. The floor of 1 keeps the width positive for boxes narrower than
    // the gutters.
    return std::max(1.0, boxWidth_ - 2 * GUTTER);
}

void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    const text::TextLayout& laidOut = layout();
    const double oldWidth = boxWidth_;
    // A wrapping box keeps its width and grows downwards only.
    const double newWidth = wordWrap_ ? boxWidth_ : laidOut.textWidth() + 2 * GUTTER;
    const double newHeight = laidOut.textHeight() + 2 * GUTTER;
    // The layout needs no reset after the resize: unwrapped text ignores the box width, and a
    // wrapping box keeps it.
    if (newWidth == boxWidth_ && newHeight == boxHeight_) return;
    boxWidth_ = newWidth;
    boxHeight_ = newHeight;
    // Scaled because x is in the parent's units. From 100 to 60 at scale 2 the box loses 80, so
    // Center moves x by 40 and Right by 80; growth gives a negative value and moves it left.
    const double shrink = (oldWidth - newWidth) * scaleX();
    if (autoSize_ == AutoSize::Center) setX(x() + shrink / 2);
    if (autoSize_ == AutoSize::Right) setX(x() + shrink);
    invalidate(Invalidation::Content);
}

// The reference holds only until a change of content or wrap width resets the layout.
const text::TextLayout& TextField::layout() const {
    if (!layout_)
        layout_ = std::make_unique<text::TextLayout>(markup_, plainText_, format_, wrapWidth());
    return *layout_;
}

double TextField::textWidth() const {
    return layout().textWidth();
}

double TextField::textHeight() const {
    return layout().textHeight();
}

int TextField::numLines() const {
    return layout().lineCount();
}

text::LineMetrics TextField::lineMetrics(int line) const {
    text::LineMetrics metrics = layout().lineMetrics(line);
    // Only existing lines are shifted; for other indexes the layout's answer is passed on as it
    // is.
    if (line >= 0 && line < numLines()) metrics.x += layoutOrigin().x;
    return metrics;
}

std::string TextField::lineText(int line) const {
    return std::string(layout().lineText(line));
}

double TextField::lineBottom(int line) const {
    const text::LineMetrics metrics = layout().lineMetrics(line);
    return layout().lineTop(line) + metrics.ascent + metrics.descent;
}

// Finds the first top line from which the last line's bottom still fits. Five lines of 10 in a
// visible height of 30: tops 0 and 1 leave 50 and 40, top 2 leaves 30, so the result is 3. If even
// the last line is too tall, it is the last line.
int TextField::maxScrollV() const {
    const int lines = numLines();
    const double last = lineBottom(lines - 1);
    for (int top = 0; top < lines; ++top) {
        if (last - layout().lineTop(top) <= visibleHeight() + FIT_TOLERANCE) return top + 1;
    }
    return lines;
}

int TextField::scrollV() const {
    // Clamped again on reading, because the text or box may have changed since the line was set.
    return std::clamp(scrollV_, 1, maxScrollV());
}

void TextField::setScrollV(int line) {
    change(scrollV_, std::clamp(line, 1, maxScrollV()), Invalidation::Content);
}

int TextField::bottomScrollV() const {
    const int first = scrollV() - 1;
    const double top = layout().lineTop(first);
    // The top line counts even if it does not fit whole. With five lines of 10, a visible height
    // of 30 and scrollV 2, lines up to index 3 fit and the result is 4.
    int bottom = first;
    for (int line = first + 1; line < numLines(); ++line) {
        if (lineBottom(line) - top > visibleHeight() + FIT_TOLERANCE) break;
        bottom = line;
    }
    return bottom + 1;
}

void TextField::setLetterLooks(std::vector<LetterLook> looks) {
    if (letterLooks_ == looks) return;
    letterLooks_ = std::move(looks);
    invalidate(Invalidation::Content);
}

std::size_t TextField::letterCount() const {
    // Counts characters rather than bytes, to match the per-letter indexes.
    return text::Utf8::length(layout().text());
}

Point TextField::layoutOrigin() const {
    const text::TextLayout& laidOut = layout();
    double shift = 0;
    if (!wordWrap_) {
        // Unwrapped lines are aligned against the longest; the block is aligned in the box.
        const double room = std::max(0.0, boxWidth_ - 2 * GUTTER - laidOut.textWidth());
        if (format_.align == text::TextAlign::Center) shift = room / 2;
        if (format_.align == text::TextAlign::Right) shift = room;
    }
    // Subtracting the top of the scrolled line brings it to the upper gutter: a line top of 20
    // gives y -18.
    return {GUTTER + shift, GUTTER - laidOut.lineTop(scrollV() - 1)};
}

std::optional<std::string> TextField::linkAt(const Point& local) const {
    if (links_.empty()) return std::nullopt;
    const Point origin = layoutOrigin();
    const auto index = layout().characterAt(local.x - origin.x, local.y - origin.y);
    if (!index) return std::nullopt;
    for (const text::TextLink& link : links_) {
        // The end is exclusive: a link from 3 to 6 covers characters 3, 4 and 5.
        if (*index >= link.start && *index < link.end) return link.href;
    }
    return std::nullopt;
}

Rect TextField::contentBounds() const {
    return {0, 0, boxWidth_, boxHeight_};
}

Rect TextField::drawnBounds() const {
    Rect box = contentBounds();
    // Returns before touching layout(), so asking a plain fixed box for its bounds builds nothing.
    if (autoSize_ == AutoSize::None && letterLooks_.empty()) return box;
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout().pangoLayout(), &ink, nullptr);
    const Point origin = layoutOrigin();
    double reachX = 0, reachY = 0;
    for (const LetterLook& look : letterLooks_) {
        // The largest offset in either direction widens all sides, as any letter might sit at the
        // edge: offsets 5 and -8 give a reach of 8.
        reachX = std::max(reachX, std::fabs(look.offsetX));
        reachY = std::max(reachY, std::fabs(look.offsetY));
    }
    // Pixel extents round outward; one more unit keeps antialiased edges inside.
    Rect drawn{origin.x + ink.x - reachX - 1, origin.y + ink.y - reachY - 1,
               ink.width + 2 * reachX + 2, ink.height + 2 * reachY + 2};
    // Without ink, as for empty text, the extra margin must not enlarge the box.
    return ink.width > 0 && ink.height > 0 ? box.united(drawn) : box;
}

bool TextField::hitContent(const Point& local) const {
    return contentBounds().contains(local);
}

void TextField::pointerDown(Event& event) {
    const auto* pointer = dynamic_cast<const PointerEvent*>(&event);
    if (pointer == nullptr) return;
    // A press beside the links stores an empty value, which also forgets an earlier press.
    pressedLink_ = linkAt(globalToLocal({pointer->stageX(), pointer->stageY()}));
}

// A link opens when the finger is lifted on the link it went down on.
void TextField::pointerUp(Event& event) {
    const auto* pointer = dynamic_cast<const PointerEvent*>(&event);
    std::optional<std::string> pressed = std::move(pressedLink_);
    // Moving from an optional leaves it holding a value, so it needs the reset. Clearing it before
    // dispatch lets one press open a link at most once.
    pressedLink_.reset();
    if (pointer == nullptr || !pressed) return;
    // Compares the href, not the place: lifting on another link with the same href still counts.
    if (linkAt(globalToLocal({pointer->stageX(), pointer->stageY()})) != pressed) return;
    // pressed is a local copy, so a listener may replace the text and its links.
    dispatchEvent(LinkEvent(*pressed));
}

}  // namespace platform
