#include <gtest/gtest.h>

#include <cmath>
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
        return dynamic_cast<TextInputHeadless&>(text.field());
    }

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

TEST_F(NativeTextTest, TheViewportFollowsTheFontTheLinesAndTheBorder) {
    struct Case {
        const char* name;
        unsigned fontSize;
        unsigned lines;
        unsigned border;
        double width;
    };
    const std::vector<Case> cases = {
        {"one line, no border", 21, 1, 0, 300},
        {"one line, border 2", 21, 1, 2, 300},
        {"four lines", 32, 4, 0, 401.9},
        {"thick border", 18, 2, 5, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = onStage(c.lines);
        text->setFontFamily("LetoSans");
        text->setFontSize(c.fontSize);
        text->setBorderThickness(c.border);
        text->setWidth(c.width);
        text->setX(40);
        text->setY(100);
        const double line = lineHeightOf("LetoSans", c.fontSize);
        const double leading = 1.2 * line;
        const Rect expected{40.0 + c.border, 100.0 + c.border,
                            std::round(std::trunc(c.width) - 2.5 * c.border),
                            std::round((2 * leading - c.fontSize) * c.lines)};
        EXPECT_EQ(text->field().viewport(), expected);
        EXPECT_EQ(text->height(), static_cast<unsigned>(line * c.lines + 2.0 * c.border + 4));
        EXPECT_EQ(text->width(), static_cast<unsigned>(c.width));
    }
}

TEST_F(NativeTextTest, WritesThatDoNotRenderLeaveTheGeometryAlone) {
    auto text = onStage();
    text->setFontSize(21);
    text->setWidth(300);
    const Rect before = text->field().viewport();
    const unsigned height = text->height();
    text->setHeight(500);
    EXPECT_EQ(text->height(), height);
    text->setFontFamily("DejaVu Serif");
    text->setFontWeight(TextInput::Weight::Bold);
    EXPECT_EQ(text->field().viewport(), before) << "only geometry writes render";
    text->setX(0);
    const double line = lineHeightOf("DejaVu Serif", 21, true);
    EXPECT_EQ(text->field().viewport().height, std::round(2.4 * line - 21))
        << "the next render measures the new font";
    EXPECT_EQ(text->height(), static_cast<unsigned>(line + 4));
}

TEST_F(NativeTextTest, GeometryWrittenOffTheStageWaitsForTheArrival) {
    auto text = std::make_shared<NativeText>();
    text->setWidth(200);
    text->setX(30);
    text->setY(60);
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
    EXPECT_EQ(text->field().viewport().x, 15);
    EXPECT_EQ(text->field().viewport().width, 120);
}

TEST_F(NativeTextTest, InputListenersHearTheNativeField) {
    auto text = onStage();
    std::vector<std::string> heard;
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
    text->dispatchEvent("custom");
    EXPECT_EQ(heard, (std::vector<std::string>{"focus-in", "change", "custom"}));
    EXPECT_EQ(target, &text->field());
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
    EXPECT_EQ(host.frame().pixel(110, 10) & 0xFFFFFF, 0xF15B29u) << "the top edge";
    EXPECT_EQ(host.frame().pixel(110, 10 + text->height()) & 0xFFFFFF, 0xF15B29u)
        << "the bottom edge";
    text->setBorderThickness(0);
    host.render();
    EXPECT_NE(host.frame().pixel(110, 10) & 0xFFFFFF, 0xF15B29u) << "no border left behind";
}

}  // namespace
