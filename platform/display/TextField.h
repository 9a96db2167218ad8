#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace platform {

// How an auto-sized box follows its text: the side (or the centre) that stays put.
enum class AutoSize { None, Left, Center, Right };

// Input fields are covered by the native text input while edited; the field only shows text.
enum class TextFieldType { Dynamic, Input };

// How one letter is drawn away from its place, for letter-by-letter animation.
struct LetterLook {
    double offsetX = 0;
    double offsetY = 0;
    double alpha = 1;

    bool operator==(const LetterLook&) const = default;
};

// A box of text, plain or in the HTML subset, drawn in one default format. Text starts GUTTER
// units inside the box on every side; the measured text sizes exclude the gutter and an
// auto-sized box adds it. Unlike other objects, a text field's width and height are its box:
// setting them reflows the text instead of stretching it. A tap on a link dispatches a
// LinkEvent with the link's href.
class TextField : public DisplayObject {
public:
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;

    // The plain text shown (for HTML, its text without markup).
    std::string text() const override;
    void setText(const std::string& text);
    // The HTML as set; for a plain text, that text escaped.
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    bool isHtml() const { return html_; }

    const text::TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const text::TextFormat& format);

    // A field that is not multiline ignores the line breaks of its HTML.
    bool multiline() const { return multiline_; }
    void setMultiline(bool multiline);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize autoSize);
    TextFieldType type() const { return type_; }
    void setType(TextFieldType type) { type_ = type; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    // The box, before scale. The setters replace DisplayObject's scaling ones, also through a
    // DisplayObject pointer (a tween of Width or Height): the box reflows, the scale stays.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double width) override;
    void setHeight(double height) override;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Metrics of line i (0-based); x is in the field's space, gutter included.
    text::LineMetrics lineMetrics(int line) const;
    // The text of line i without its line break; empty outside the lines.
    std::string lineText(int line) const;

    // Vertical scroll in lines, 1-based: scrollV is the top line shown, bottomScrollV the last
    // line that shows whole, maxScrollV the top line that shows the last line.
    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;

    // Per-letter looks, indexed by character of text(); letters past the end look normal. An
    // empty list draws the text as one layout.
    const std::vector<LetterLook>& letterLooks() const { return letterLooks_; }
    void setLetterLooks(std::vector<LetterLook> looks);
    std::size_t letterCount() const;
    // Grows whenever the text, the format or the wrap width changes what is laid out.
    std::uint64_t layoutRevision() const { return layoutRevision_; }

    // The layout, made on first use after a change.
    const text::TextLayout& layout() const;
    // Where the layout's origin lies in the field's space (gutter, alignment and scroll).
    Point layoutOrigin() const;
    const std::vector<text::TextLink>& links() const { return links_; }
    // The href of the link under a point of the field's space, if any.
    std::optional<std::string> linkAt(const Point& local) const;

    Rect contentBounds() const override;
    // The box, or for an auto-sized box or letters with looks, the ink as well.
    Rect drawnBounds() const override;

protected:
    bool hitContent(const Point& local) const override;

private:
    void contentChanged();
    void applyAutoSize();
    std::optional<double> wrapWidth() const;
    double lineBottom(int line) const;
    double visibleHeight() const { return boxHeight_ - 2 * GUTTER; }
    void listenForLinks();
    void pointerDown(Event& event);
    void pointerUp(Event& event);

    std::string source_;
    bool html_ = false;
    text::TextFormat format_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    TextFieldType type_ = TextFieldType::Dynamic;
    bool selectable_ = true;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    int scrollV_ = 1;
    std::vector<LetterLook> letterLooks_;
    std::uint64_t layoutRevision_ = 0;

    // Derived from the source and the format; rebuilt after a change.
    std::string markup_;
    std::string plainText_;
    std::vector<text::TextLink> links_;
    mutable std::unique_ptr<text::TextLayout> layout_;
    std::optional<std::string> pressedLink_;
    ListenerId downListener_ = 0;
    ListenerId upListener_ = 0;
};

}  // namespace platform
