/*
 * Checks how a text field measures and lays out its text, fits its box, scrolls, reads HTML and
 * reports taps on links. Small helpers build a field of a given font size, and expected sizes come
 * mostly from measuring other fields rather than from fixed pixel counts. The tests call setters
 * and read the getters straight after, so a changed text, format or width must show in the layout
 * without an explicit update call. The link tests share a fixture that works out where the words
 * lie, sends pointer events straight to the field and gathers the hrefs it dispatches.
 */
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/InputEvents.h"

using platform::AutoSize;
using platform::LinkEvent;
using platform::PointerEvent;
using platform::TextField;
using platform::text::TextAlign;
using platform::text::TextFormat;

namespace {

// Inset between the box's edge and the text on each side, so a box that fits its text measures the
// text plus two gutters both ways.
constexpr double GUTTER = TextField::GUTTER;

TextFormat formatOf(double size, TextAlign align = TextAlign::Left) {
    TextFormat format;
    format.family = "LetoSans";
    format.size = size;
    format.align = align;
    return format;
}

// The field stays single-line and unwrapped until a test says otherwise.
std::shared_ptr<TextField> fieldWith(const std::string& text, double size = 20) {
    auto field = std::make_shared<TextField>();
    field->setDefaultTextFormat(formatOf(size));
    field->setText(text);
    return field;
}

// Measures the unwrapped text without the gutters, so callers that size a box from it add two
// gutters themselves.
double widthOf(const std::string& text, double size = 20) {
    return fieldWith(text, size)->textWidth();
}

// One line's height in a field of that size, which every line of one font shares.
double lineHeightOf(double size) {
    // Ascent plus descent leaves the leading out, so tests that set a leading add it on top.
    const auto metrics = fieldWith("Qy", size)->lineMetrics(0);
    return metrics.ascent + metrics.descent;
}

std::string numberLines(int count) {
    std::string text;
    // The break goes before each number but the first, so the text does not end in one: a count of
    // 3 gives three lines, not a fourth empty one.
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? "\n" : "") + std::to_string(i);
    return text;
}

TEST(TextFieldTest, SingleLineMetrics) {
    auto field = fieldWith("Hello");
    EXPECT_EQ(field->numLines(), 1);
    EXPECT_GT(field->textWidth(), 30);
    EXPECT_LT(field->textWidth(), 80);
    const auto line = field->lineMetrics(0);
    // Lato's line is one em: the size is in pixels (in points at 96 dpi it would be 26.7).
    EXPECT_NEAR(line.ascent + line.descent, 20, 1);
    EXPECT_DOUBLE_EQ(field->textHeight(), line.ascent + line.descent);
    EXPECT_DOUBLE_EQ(line.x, GUTTER);
    EXPECT_DOUBLE_EQ(line.width, field->textWidth());
    EXPECT_EQ(field->lineText(0), "Hello");
    // An index past either end gives an empty string rather than a failure.
    EXPECT_EQ(field->lineText(1), "");
    EXPECT_EQ(field->lineText(-1), "");
    // A twice larger size measures twice as wide: sizes are pixels without hinting.
    EXPECT_NEAR(widthOf("Hello", 40), 2 * field->textWidth(), 0.5);
}

TEST(TextFieldTest, FormatReachesTheLayout) {
    const double plainWidth = widthOf("ABCD");
    auto field = fieldWith("ABCD");
    TextFormat format = formatOf(20);
    format.letterSpacing = 5;
    // The text was set before this format, so a new default format has to restyle text that is
    // already there.
    field->setDefaultTextFormat(format);
    // Spacing goes between letters: three gaps.
    EXPECT_NEAR(field->textWidth(), plainWidth + 15, 0.1);

    // The design family is drawn in Lato (a one-em line); an unknown one in DejaVu Sans, whose
    // line is taller.
    format = formatOf(20);
    format.family = "Unknown Family";
    field->setDefaultTextFormat(format);
    EXPECT_GT(field->textHeight(), 22);
    // A weight in the family name still selects the one-em font, so the height comes back down
    // from the fallback's.
    format.family = "LetoSans Bold";
    field->setDefaultTextFormat(format);
    EXPECT_NEAR(field->textHeight(), 20, 1);
}

// Seven formats, four with a bad size and three with bad spacing and leading, must still give
// finite measures and leave the line count alone.
TEST(TextFieldTest, OutOfRangeFormatValuesStayMeasurable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Hostile {
        const char* name;
        TextFormat format;
    };
    std::vector<Hostile> cases;
    for (double size : {nan, -5.0, 0.0, 1e12}) {
        cases.push_back({"size", formatOf(size)});
    }
    for (double value : {nan, 1e12, -1e12}) {
        TextFormat format = formatOf(20);
        format.letterSpacing = value;
        format.leading = value;
        cases.push_back({"spacing and leading", format});
    }
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a valid format, so the bad one arrives as a change to a field that already
        // has text.
        auto field = fieldWith("Two\nlines");
        field->setMultiline(true);
        field->setDefaultTextFormat(c.format);
        // Auto-size derives the box's height from the text, so a NaN or infinite line height would
        // show up in the box as well.
        field->setAutoSize(AutoSize::Left);
        EXPECT_EQ(field->numLines(), 2);
        EXPECT_TRUE(std::isfinite(field->textWidth()));
        EXPECT_TRUE(std::isfinite(field->boxHeight()));
        EXPECT_TRUE(std::isfinite(field->lineMetrics(0).height));
    }
}

TEST(TextFieldTest, EmptyTextHasOneEmptyLine) {
    auto field = fieldWith("");
    EXPECT_EQ(field->numLines(), 1);
    EXPECT_DOUBLE_EQ(field->textWidth(), 0);
    EXPECT_EQ(field->lineText(0), "");
}

TEST(TextFieldTest, WordWrapBreaksIntoLines) {
    const double two = widthOf("word word");
    const double three = widthOf("word word word");
    auto field = fieldWith("word word word word word word word");
    field->setWordWrap(true);
    field->setMultiline(true);
    // Halfway between two and three words of room: two fit and a third does not, so eight words
    // make four lines. The gutters are added because wrapping uses the width inside them.
    field->setWidth((two + three) / 2 + 2 * GUTTER);
    ASSERT_EQ(field->numLines(), 4);
    // The space at the break stays with the line it ends; the last line has none.
    EXPECT_EQ(field->lineText(0), "word word ");
    EXPECT_EQ(field->lineText(3), "word");
    EXPECT_LE(field->textWidth(), field->boxWidth() - 2 * GUTTER);
    EXPECT_NEAR(field->textHeight(), 4 * lineHeightOf(20), 0.5);

    // Wider box, fewer lines; the layout follows the width.
    field->setWidth(three + 2 * GUTTER + 1);
    // With room for three words the eight fall into lines of 3, 3 and 2.
    EXPECT_EQ(field->numLines(), 3);
}

TEST(TextFieldTest, HardBreaksAndLeading) {
    // Breaks in plain text make lines even though the field is not multiline; it is the breaks in
    // HTML that depend on that setting.
    auto field = fieldWith("a\nbb\nccc");
    TextFormat format = formatOf(20);
    format.leading = 6;
    field->setDefaultTextFormat(format);
    ASSERT_EQ(field->numLines(), 3);
    EXPECT_EQ(field->lineText(1), "bb");
    EXPECT_EQ(field->lineText(2), "ccc");
    const double line = lineHeightOf(20);
    EXPECT_NEAR(field->layout().lineTop(2), 2 * (line + 6), 0.5);
    // Leading counts between lines but not after the last, so with 20-pixel lines this is 60 + 12
    // = 72. A single line's height, checked below, does include its leading.
    EXPECT_NEAR(field->textHeight(), 3 * line + 2 * 6, 0.5);
    EXPECT_DOUBLE_EQ(field->lineMetrics(0).leading, 6);
    EXPECT_NEAR(field->lineMetrics(0).height, line + 6, 0.01);
}

TEST(TextFieldTest, HtmlBreaksNeedMultiline) {
    auto field = fieldWith("");
    field->setHtmlText("one<br>two");
    EXPECT_EQ(field->text(), "onetwo");
    EXPECT_EQ(field->numLines(), 1);
    // Switching to multiline brings back the break dropped above, so the field must keep the HTML
    // it was given and read it again, not just the text it got from it.
    field->setMultiline(true);
    EXPECT_EQ(field->text(), "one\ntwo");
    EXPECT_EQ(field->numLines(), 2);
}

// An auto-size mode and the anchor it keeps. If a box at x 100 shrinks from 200 to 60 wide, the
// left edge ends at 100 for Left, 170 for Center and 240 for Right.
struct AutoSizeCase {
    AutoSize mode;
    // Where the box's left edge goes, as a share of the change in width.
    double shareOfShrink;
};

TEST(TextFieldTest, AutoSizeMovesTheBox) {
    const std::vector<AutoSizeCase> cases = {
        {AutoSize::Left, 0}, {AutoSize::Center, 0.5}, {AutoSize::Right, 1}};
    for (const AutoSizeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto field = fieldWith("Hello");
        // The place and width are set before auto-size is turned on, because the box shrinks about
        // the anchor it has at that moment.
        field->setX(100);
        field->setY(50);
        field->setWidth(200);
        field->setAutoSize(c.mode);
        const double width = field->textWidth() + 2 * GUTTER;
        EXPECT_DOUBLE_EQ(field->boxWidth(), width);
        EXPECT_DOUBLE_EQ(field->boxHeight(), field->textHeight() + 2 * GUTTER);
        EXPECT_DOUBLE_EQ(field->width(), width);
        EXPECT_DOUBLE_EQ(field->x(), 100 + (200 - width) * c.shareOfShrink);
        EXPECT_DOUBLE_EQ(field->y(), 50);

        // A longer text grows the box about the same anchor.
        const double before = field->x();
        field->setText("Hello, wide world");
        const double grown = field->textWidth() + 2 * GUTTER;
        EXPECT_DOUBLE_EQ(field->boxWidth(), grown);
        // Growth moves the left edge the other way: 100 pixels more width take it 50 to the left
        // for Center, 100 for Right and none for Left.
        EXPECT_DOUBLE_EQ(field->x(), before - (grown - width) * c.shareOfShrink);
    }
}

// Wrapping needs a given width to break lines at, so auto-size fits only the height here. As the
// width does not change, even Center leaves x where it was.
TEST(TextFieldTest, AutoSizeOfAWrappingFieldKeepsItsWidth) {
    auto field = fieldWith("word word word word");
    field->setX(10);
    field->setWordWrap(true);
    field->setWidth(widthOf("word word") + 2 * GUTTER + 1);
    field->setAutoSize(AutoSize::Center);
    EXPECT_EQ(field->numLines(), 2);
    EXPECT_DOUBLE_EQ(field->boxWidth(), widthOf("word word") + 2 * GUTTER + 1);
    EXPECT_DOUBLE_EQ(field->x(), 10);
    EXPECT_NEAR(field->boxHeight(), 2 * lineHeightOf(20) + 2 * GUTTER, 0.5);
}

TEST(TextFieldTest, AlignmentPlacesLinesInTheBox) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        auto field = fieldWith("Hi");
        field->setDefaultTextFormat(formatOf(20, align));
        // The 200 in the next line is this width less two gutters of 2, which is the room the line
        // can move in.
        field->setWidth(204);
        const double room = 200 - field->textWidth();
        const double share = align == TextAlign::Left ? 0 : align == TextAlign::Center ? 0.5 : 1;
        EXPECT_NEAR(field->lineMetrics(0).x, GUTTER + room * share, 0.01);

        // The same holds for a wrapping field, whose lines pango aligns itself.
        field->setWordWrap(true);
        EXPECT_NEAR(field->lineMetrics(0).x, GUTTER + room * share, 0.01);
    }
}

TEST(TextFieldTest, LastVisibleLineAndScrolling) {
    // The message box's filler: 39 numbered lines in a box with room for five and a half.
    auto field = fieldWith(numberLines(39));
    field->setMultiline(true);
    const double line = lineHeightOf(20);
    // The half line is there to show that a line cut off at the bottom does not count as visible.
    field->setHeight(5.5 * line + 2 * GUTTER);
    ASSERT_EQ(field->numLines(), 39);
    EXPECT_EQ(field->scrollV(), 1);
    EXPECT_EQ(field->bottomScrollV(), 5);
    // Scroll positions count from 1, and the last one puts the final line at the bottom: 39 - 5 +
    // 1 = 35.
    EXPECT_EQ(field->maxScrollV(), 35);

    field->setScrollV(3);
    EXPECT_EQ(field->scrollV(), 3);
    EXPECT_EQ(field->bottomScrollV(), 7);
    // The top line is the third, so the layout is drawn two line heights higher than when
    // unscrolled.
    EXPECT_NEAR(field->layoutOrigin().y, GUTTER - 2 * line, 0.01);

    // Positions outside 1 to 35 are brought to the nearest end instead of being ignored.
    field->setScrollV(100);
    EXPECT_EQ(field->scrollV(), 35);
    EXPECT_EQ(field->bottomScrollV(), 39);
    field->setScrollV(0);
    EXPECT_EQ(field->scrollV(), 1);

    // Exactly five lines fit: the fifth counts as shown.
    field->setHeight(5 * line + 2 * GUTTER);
    EXPECT_EQ(field->bottomScrollV(), 5);
    // A box lower than one line still shows its top line.
    field->setHeight(line / 2);
    EXPECT_EQ(field->bottomScrollV(), 1);
    // With one line shown at a time, each of the 39 can be the top one.
    EXPECT_EQ(field->maxScrollV(), 39);
}

TEST(TextFieldTest, ScrollClampsWhenTheTextShrinks) {
    auto field = fieldWith(numberLines(10));
    field->setMultiline(true);
    // Room for two lines: ten lines allow positions up to 9, so 8 is valid, while three lines
    // allow only 2. The shorter text must pull the position back without another call to
    // setScrollV.
    field->setHeight(2 * lineHeightOf(20) + 2 * GUTTER);
    field->setScrollV(8);
    EXPECT_EQ(field->scrollV(), 8);
    field->setText(numberLines(3));
    EXPECT_EQ(field->scrollV(), 2);
    EXPECT_EQ(field->bottomScrollV(), 3);
}

TEST(TextFieldTest, TextAndHtmlReadBackAsSet) {
    auto field = fieldWith("");
    field->setHtmlText("<b>A &amp; B</b><br>c");
    EXPECT_TRUE(field->isHtml());
    EXPECT_EQ(field->htmlText(), "<b>A &amp; B</b><br>c");
    // Single-line: the break is dropped.
    EXPECT_EQ(static_cast<const platform::DisplayObject&>(*field).text(), "A & Bc");

    field->setText("x < y & z");
    EXPECT_FALSE(field->isHtml());
    EXPECT_EQ(field->text(), "x < y & z");
    // Plain text reads back as HTML with its special characters escaped, so passing it to
    // setHtmlText would show the same text.
    EXPECT_EQ(field->htmlText(), "x &lt; y &amp; z");
    // Plain text is never read as markup.
    field->setText("<b>not bold</b>");
    EXPECT_EQ(field->text(), "<b>not bold</b>");
    // The tags count as letters: 3 + 8 + 4 = 15.
    EXPECT_EQ(field->letterCount(), 15u);
}

TEST(TextFieldTest, LayoutIsCachedUntilSomethingChanges) {
    auto field = fieldWith("cached");
    const auto* layout = &field->layout();
    const auto revision = field->layoutRevision();
    // Building the field has marked it as changed, so the mark is cleared here; otherwise the
    // check below could not tell whether the repeated values set it again.
    field->clearDirty();

    field->setText("cached");
    field->setDefaultTextFormat(formatOf(20));
    field->setWidth(field->boxWidth());
    field->setWordWrap(false);
    EXPECT_EQ(&field->layout(), layout);
    EXPECT_EQ(field->layoutRevision(), revision);
    EXPECT_FALSE(field->isDirty());

    // An unwrapped layout does not depend on the box width.
    field->setWidth(300);
    // The box still has to be redrawn at its new width, so the field becomes dirty while the
    // layout is reused.
    EXPECT_EQ(field->layoutRevision(), revision);
    EXPECT_TRUE(field->isDirty());

    field->setText("changed");
    EXPECT_GT(field->layoutRevision(), revision);
    EXPECT_EQ(field->lineText(0), "changed");
}

TEST(TextFieldTest, BoundsAreTheBox) {
    auto field = fieldWith("bounds");
    field->setWidth(120);
    field->setHeight(30);
    field->setScaleX(2);
    // Content bounds are in the field's own coordinates, before scaling; width() is the scaled
    // size, 120 * 2 = 240.
    EXPECT_EQ(field->contentBounds(), (platform::Rect{0, 0, 120, 30}));
    EXPECT_DOUBLE_EQ(field->width(), 240);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 120);
}

// A field with one link between plain words, a point on the link, a point on the word after it,
// and the hrefs dispatched so far in order.
class TextFieldLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = fieldWith("");
        field->setHtmlText("go <a href='event:exhibit-12'>here</a> now");
        // Makes the box as wide as the text, so both points computed below lie inside it.
        field->setAutoSize(AutoSize::Left);
        field->addEventListener(LinkEvent::LINK, [this](platform::Event& event) {
            hrefs.push_back(static_cast<LinkEvent&>(event).href());
        });
        const auto line = field->lineMetrics(0);
        // Finds the words by measuring the text before them; the extra 4 pixels move each point
        // from the word's edge into its first letter.
        const double goWidth = widthOf("go ");
        linkX = line.x + goWidth + 4;
        nowX = line.x + widthOf("go here ") + 4;
        y = GUTTER + line.ascent / 2;
    }

    // Presses at one x and releases at another on the same line. The events go directly to the
    // field, so no hit testing by the stage is involved.
    void tap(double downX, double upX) {
        field->dispatchEvent(PointerEvent(PointerEvent::DOWN, downX, y, 0));
        field->dispatchEvent(PointerEvent(PointerEvent::UP, upX, y, 10));
    }

    std::shared_ptr<TextField> field;
    std::vector<std::string> hrefs;
    double linkX = 0;
    double nowX = 0;
    double y = 0;
};

TEST_F(TextFieldLinkTest, TapOnALinkDispatchesItsHref) {
    EXPECT_EQ(field->linkAt({linkX, y}), "event:exhibit-12");
    tap(linkX, linkX);
    EXPECT_EQ(hrefs, std::vector<std::string>{"event:exhibit-12"});
}

TEST_F(TextFieldLinkTest, TapOffTheLinkOrLeavingItDispatchesNothing) {
    EXPECT_EQ(field->linkAt({nowX, y}), std::nullopt);
    tap(nowX, nowX);
    // A link needs both press and release on it: this tap slides off the link, the next one slides
    // onto it, and the lone release after them has no press before it.
    tap(linkX, nowX);
    tap(nowX, linkX);
    field->dispatchEvent(PointerEvent(PointerEvent::UP, linkX, y, 10));
    EXPECT_TRUE(hrefs.empty());
}

TEST_F(TextFieldLinkTest, OnlyFieldsWithLinksListenToThePointer) {
    EXPECT_TRUE(field->hasEventListener(PointerEvent::DOWN));
    // Plain text has to remove both pointer listeners that the HTML with a link added, and new
    // HTML with a link has to add them again.
    field->setText("no links");
    EXPECT_FALSE(field->hasEventListener(PointerEvent::DOWN));
    EXPECT_FALSE(field->hasEventListener(PointerEvent::UP));
    field->setHtmlText("<a href='again'>again</a>");
    // Both arguments are x positions, here just inside the text's left edge, where the new link
    // starts.
    tap(GUTTER + 4, GUTTER + 4);
    EXPECT_EQ(hrefs, std::vector<std::string>{"again"});
}

TEST_F(TextFieldLinkTest, LinkFollowsTheFieldsPlace) {
    field->setX(300);
    // The events carry coordinates outside the field, so its own x must be subtracted before the
    // link is looked up.
    tap(300 + linkX, 300 + linkX);
    EXPECT_EQ(hrefs.size(), 1u);
}

}  // namespace
