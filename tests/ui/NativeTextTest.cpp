/*
 * Checks the text wrapper against the headless native field it owns, on a 640 by 1136 stage.
 * Settings written to the wrapper are read back from the field, while its geometry is turned into
 * a viewport in stage coordinates, computed from a measured line height. That computation runs on
 * geometry writes and on arrival at the stage, so several tests depend on the order of their
 * setters and finish with a write of x or y. The rest cover typed input and its events,
 * visibility, the picture shown while frozen, and the border, the last two by reading rendered
 * pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/TextInputHeadless.h"
#include "platform/display/TextField.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "ui/NativeText.h"

using platform::Rect;
using platform::TextInput;
using platform::TextInputHeadless;

namespace {

// Ascent plus descent of "QQQ" in the family and size, measured apart from the wrapper.
double lineHeightOf(const std::string& family, double size, bool bold = false) {
    // The probe needs no stage: the format is set before the text, and the metrics of its first
    // line are read directly.
    platform::TextField probe;
    platform::text::TextFormat format;
    format.family = family;
    format.size = size;
    format.bold = bold;
    probe.setDefaultTextFormat(format);
    probe.setText("QQQ");
    const auto line = probe.lineMetrics(0);
    return line.ascent + line.descent;
}

class NativeTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FrameLoop::instance().reset(); }
    void TearDown() override { platform::FrameLoop::instance().reset(); }

    std::shared_ptr<NativeText> onStage(unsigned lines = 1) {
        auto text = std::make_shared<NativeText>(lines);
        host.stage().addChild(text);
        return text;
    }
    TextInputHeadless& keyboard(NativeText& text) {
        // The cast is to a reference, so a field of another kind throws std::bad_cast instead of
        // giving a null to type into.
        return dynamic_cast<TextInputHeadless&>(text.field());
    }

    // Built with the fixture, before SetUp resets the frame loop, and destroyed after TearDown;
    // each test has a fresh stage.
    platform::HeadlessHost host{640, 1136};
};

TEST_F(NativeTextTest, AlignmentAndLanguageReachTheNativeField) {
    auto text = onStage();
    EXPECT_EQ(text->field().textAlign(), "left");
    text->setTextAlign("center");
    text->setLocale("fr-FR");
    EXPECT_EQ(text->field().textAlign(), "center");
    EXPECT_EQ(text->field().locale(), "fr-FR");
    EXPECT_EQ(text->textAlign(), "center");
    EXPECT_EQ(text->locale(), "fr-FR");
}

TEST_F(NativeTextTest, TheNumberOfLinesDecidesMultiline) {
    EXPECT_FALSE(NativeText().multiline());
    EXPECT_EQ(NativeText().numberOfLines(), 1u);
    EXPECT_TRUE(NativeText(3).multiline());
    EXPECT_FALSE(NativeText(1).field().multiline());
}

// A wrapper whose font measures a given line height, as the worked examples take it.
class MeasuredText : public NativeText {
public:
    MeasuredText(unsigned lines, double line) : NativeText(lines), line_(line) {}

protected:
    // Replaces the font measurement with a fixed number, so the expected geometry does not depend
    // on installed fonts.
    double measureLine() const override { return line_; }

private:
    double line_;
};

TEST_F(NativeTextTest, TheViewportFollowsTheMeasuredLineTheLinesAndTheBorder) {
    // Placed at (40, 100). With L = 1.2 x line, the view port is as wide as the width less 2.5
    // borders and (2L - font size) x lines tall, both rounded; the height is line x lines + 2
    // borders + 4, its fraction dropped.
    struct Case {
        const char* name;
        double line;
        unsigned fontSize;
        unsigned lines;
        unsigned border;
        double width;
        Rect viewport;
        unsigned height;
    };
    // Third row: L = 1.2 x 38 = 45.6, and (91.2 - 32) x 4 = 236.8 rounds to 237; the width 401.9
    // is cut to 401 before use, hence not 402. Fourth row: 250 - 2.5 x 5 = 237.5 rounds up to 238,
    // (52.8 - 18) x 2 = 69.6 rounds to 70, and the height is 44 + 10 + 4 = 58.
    const std::vector<Case> cases = {
        {"line 25, size 21, one line", 25, 21, 1, 0, 300, {40, 100, 300, 39}, 29},
        {"width 300, border 2", 25, 21, 1, 2, 300, {42, 102, 295, 39}, 33},
        {"four lines, a fractional width", 38, 32, 4, 0, 401.9, {40, 100, 401, 237}, 156},
        {"thick border, a half to round up", 22, 18, 2, 5, 250, {45, 105, 238, 70}, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<MeasuredText>(c.lines, c.line);
        host.stage().addChild(text);
        text->setFontSize(c.fontSize);
        text->setBorderThickness(c.border);
        text->setWidth(c.width);
        text->setX(40);
        // The last geometry write renders with the font size, border and width already in place.
        // The border also shifts the viewport inwards, so x = 40 with a border of 2 becomes 42.
        text->setY(100);
        EXPECT_EQ(text->field().viewport(), c.viewport);
        EXPECT_EQ(text->height(), c.height);
        EXPECT_EQ(text->width(), static_cast<unsigned>(c.width));
    }
}

TEST_F(NativeTextTest, TheLineIsMeasuredInTheFieldsFont) {
    // LetoSans measures its size: 21 gives a line of 21, so a view port of 29 and a height of 25.
    auto text = onStage();
    text->setFontFamily("LetoSans");
    text->setFontSize(21);
    text->setWidth(300);
    // Confirms the font's own measure first, so that a different font fails here rather than in
    // the numbers below. From 21, L is 25.2 and 50.4 - 21 = 29.4 rounds to 29.
    ASSERT_DOUBLE_EQ(lineHeightOf("LetoSans", 21), 21);
    EXPECT_DOUBLE_EQ(text->fontHeight(), 21);
    EXPECT_EQ(text->field().viewport().height, 29);
    EXPECT_EQ(text->height(), 25u);
}

TEST_F(NativeTextTest, WritesThatDoNotRenderLeaveTheGeometryAlone) {
    auto text = onStage();
    text->setFontSize(21);
    text->setWidth(300);
    const Rect before = text->field().viewport();
    const unsigned height = text->height();
    EXPECT_EQ(height, 25u) << "LetoSans, the field's own font, measures 21 at 21";
    // The height is derived from the lines, the font and the border, so a written value has no
    // effect.
    text->setHeight(500);
    EXPECT_EQ(text->height(), height);
    text->setFontFamily("DejaVu Serif");
    text->setFontWeight(TextInput::Weight::Bold);
    EXPECT_EQ(text->field().viewport(), before) << "only geometry writes render";
    // Writing x is what triggers the render that picks up the family and weight set above.
    text->setX(0);
    // DejaVu Serif bold at 21 measures a line of 24.45: 2 x 29.33 - 21 rounds to 38, and
    // 24.45 + 4 is 28.
    ASSERT_NEAR(lineHeightOf("DejaVu Serif", 21, true), 24.4453, 1e-3);
    EXPECT_EQ(text->field().viewport().height, 38) << "the next render measures the new font";
    EXPECT_EQ(text->height(), 28u);
}

TEST_F(NativeTextTest, GeometryWrittenOffTheStageWaitsForTheArrival) {
    auto text = std::make_shared<NativeText>();
    text->setWidth(200);
    text->setX(30);
    text->setY(60);
    // Until the wrapper is on a stage the field keeps its empty rectangle and the height stays 0,
    // whatever has been written.
    EXPECT_EQ(text->field().viewport(), Rect{});
    EXPECT_EQ(text->height(), 0u);
    host.stage().addChild(text);
    EXPECT_EQ(text->field().viewport().x, 30);
    EXPECT_EQ(text->field().viewport().y, 60);
    EXPECT_EQ(text->field().viewport().width, 200);

    host.stage().removeChild(*text);
    text->setX(90);
    EXPECT_EQ(text->field().viewport().x, 30) << "moving it off the stage shows nothing new";
    EXPECT_TRUE(text->field().visible()) << "leaving the tree leaves the native field up";
    host.stage().addChild(text);
    // The x written while away was kept, and coming back applies it.
    EXPECT_EQ(text->field().viewport().x, 90);
}

TEST_F(NativeTextTest, ThePlacementIsInStageCoordinatesWhateverTheParents) {
    auto holder = std::make_shared<platform::Container>();
    holder->setX(100);
    holder->setScaleX(2);
    host.stage().addChild(holder);
    auto text = std::make_shared<NativeText>();
    holder->addChild(text);
    text->setWidth(120);
    text->setX(15);
    // Under this parent a local x of 15 would land at 100 + 2 x 15 = 130 and the width would
    // double to 240; the wrapper passes its own numbers on unchanged.
    EXPECT_EQ(text->field().viewport().x, 15);
    EXPECT_EQ(text->field().viewport().width, 120);
}

TEST_F(NativeTextTest, InputListenersHearTheNativeField) {
    auto text = onStage();
    std::vector<std::string> heard;
    // Tells who dispatched the event: for input events it is the native field, not the wrapper the
    // listener was added to.
    const platform::EventDispatcher* target = nullptr;
    text->addEventListener(TextInput::FOCUS_IN, [&](platform::Event& event) {
        heard.push_back(event.type());
        target = event.target();
    });
    auto change = text->addEventListener(
        TextInput::CHANGE, [&](platform::Event& event) { heard.push_back("change"); });
    text->addEventListener("custom", [&](platform::Event& event) { heard.push_back("custom"); });
    text->assignFocus();
    keyboard(*text).type("a");
    // A type that is not an input event is dispatched and heard on the wrapper itself.
    text->dispatchEvent("custom");
    EXPECT_EQ(heard, (std::vector<std::string>{"focus-in", "change", "custom"}));
    EXPECT_EQ(target, &text->field());
    // Removal by id has to reach the native field too, or the next typed letter would add a fourth
    // entry.
    text->removeEventListener(TextInput::CHANGE, change);
    keyboard(*text).type("b");
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(NativeTextTest, TypedTextFollowsRestrictAndMaxChars) {
    struct Case {
        const char* name;
        std::string restrict;
        int maxChars;
        std::string typed;
        std::string shown;
    };
    // A maxChars of 0 sets no limit. Refused characters do not use up the limit: in "A-b-c-d" the
    // capital and the dashes are dropped first, so b, c and d fill the three places.
    const std::vector<Case> cases = {
        {"everything", "", 0, "Hi 5!", "Hi 5!"},
        {"digits only", "0-9", 0, "a1b2 3", "123"},
        {"no digits", "^0-9", 0, "a1b2", "ab"},
        {"a limit", "", 4, "abcdef", "abcd"},
        {"both", "a-z", 3, "A-b-c-d", "bcd"},
        {"a limit of 255 refuses the 256th", "", 255, std::string(256, 'x'), std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = onStage();
        text->setRestrict(c.restrict);
        text->setMaxChars(c.maxChars);
        EXPECT_EQ(text->maxChars(), c.maxChars);
        keyboard(*text).type(c.typed);
        EXPECT_EQ(text->field().text(), c.shown);
    }
}

TEST_F(NativeTextTest, VisibilityGoesToBothTheWrapperAndTheField) {
    auto text = onStage();
    text->setVisible(false);
    EXPECT_FALSE(text->visible());
    EXPECT_FALSE(text->field().visible());
    text->setVisible(true);
    EXPECT_TRUE(text->field().visible());
}

TEST_F(NativeTextTest, FreezingShowsAPictureInPlaceOfTheField) {
    auto text = onStage(2);
    text->setFontSize(24);
    text->setWidth(300);
    text->setX(20);
    text->setY(40);
    text->unfreeze();
    EXPECT_FALSE(text->isFrozen()) << "unfreezing without a freeze does nothing";
    EXPECT_TRUE(text->field().visible());

    text->setText("frozen");
    text->freeze();
    EXPECT_TRUE(text->isFrozen());
    EXPECT_FALSE(text->field().visible());
    host.render();
    // The picture is opaque white where no text is drawn, over the viewport's rectangle.
    const Rect view = text->field().viewport();
    // Three pixels in from the bottom right corner, clear of the short text. At size 24 the
    // viewport is 300 by 67 from (20, 40), so this reads (317, 104).
    EXPECT_EQ(host.frame().pixel(static_cast<int>(view.x + view.width - 3),
                                 static_cast<int>(view.y + view.height - 3)),
              0xFFFFFFFFu);
    text->unfreeze();
    EXPECT_FALSE(text->isFrozen());
    EXPECT_TRUE(text->field().visible());
}

TEST_F(NativeTextTest, ABorderIsDrawnRoundTheWrappersBox) {
    auto text = onStage();
    text->setFontSize(21);
    text->setWidth(200);
    text->setBorderColor(0xF15B29);
    text->setBorderThickness(2);
    text->setX(10);
    text->setY(10);
    host.render();
    // x = 110 is the middle of a box 200 wide starting at 10. The mask drops the alpha byte, so
    // just the colour is compared.
    EXPECT_EQ(host.frame().pixel(110, 10) & 0xFFFFFF, 0xF15B29u) << "the top edge";
    // The height with this border is 21 + 2 x 2 + 4 = 29, which puts the bottom edge at y = 39.
    EXPECT_EQ(host.frame().pixel(110, 10 + text->height()) & 0xFFFFFF, 0xF15B29u)
        << "the bottom edge";
    text->setBorderThickness(0);
    host.render();
    EXPECT_NE(host.frame().pixel(110, 10) & 0xFFFFFF, 0xF15B29u) << "no border left behind";
}

}  // namespace
