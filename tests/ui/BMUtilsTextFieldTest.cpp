#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "ui/BMUtils.h"

using platform::TextField;
using Markup = BMUtils::TextMarkup;

namespace {

// Widths and heights are measured in the field itself, so the cases hold for any font.
class CutTextTest : public testing::Test {
protected:
    void SetUp() override {
        platform::text::TextFormat format;
        format.family = "LetoSans";
        format.size = 20;
        field.setDefaultTextFormat(format);
        field.setText("shown before");
    }

    double widthOf(const std::string& text, Markup markup = Markup::Plain) {
        TextField probe;
        probe.setDefaultTextFormat(field.defaultTextFormat());
        if (markup == Markup::Html)
            probe.setHtmlText(text);
        else
            probe.setText(text);
        return probe.textWidth();
    }

    // The box ends between the widths of a text that fits and of one character more.
    void fitWidthTo(const std::string& fitting, const std::string& oneMore,
                    Markup markup = Markup::Plain) {
        field.setWidth((widthOf(fitting, markup) + widthOf(oneMore, markup)) / 2);
    }

    void expectShownBefore() {
        EXPECT_FALSE(field.isHtml());
        EXPECT_EQ(field.text(), "shown before");
    }

    TextField field;
};

TEST_F(CutTextTest, SingleLineThatFitsIsUnchanged) {
    field.setWidth(widthOf("PICASSO") + 40);
    EXPECT_EQ(BMUtils::cutSingleLine(field, "PICASSO"), "PICASSO");
    EXPECT_EQ(BMUtils::cutSingleLine(field, ""), "");
    expectShownBefore();
}

TEST_F(CutTextTest, SingleLineCutsAndReplacesFourMoreCharacters) {
    struct Case {
        const char* text;
        const char* fitting;  // the longest start that fits the box
        const char* oneMore;  // that start and one character more
        const char* result;
    };
    for (Case c :
         {// One character too wide: the text less 5 characters, then "...".
          Case{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJK..."},
          Case{"ABCDEFGHIJKLMNOP", "ABCDEFGH", "ABCDEFGHI", "ABCD..."},
          Case{"ABCDEFGHIJKLMNOP", "ABCDE", "ABCDEF", "A..."},
          // A remainder shorter than 4 characters leaves "..." alone.
          Case{"ABCDEFGHIJKLMNOP", "ABC", "ABCD", "..."},
          // Characters, not bytes: accented letters go whole.
          Case{"\xc3\x89T\xc3\x89\xc3\x89T\xc3\x89\xc3\x89T\xc3\x89", "\xc3\x89T\xc3\x89\xc3\x89T",
               "\xc3\x89T\xc3\x89\xc3\x89T\xc3\x89", "\xc3\x89..."}}) {
        fitWidthTo(c.fitting, c.oneMore);
        EXPECT_EQ(BMUtils::cutSingleLine(field, c.text), c.result) << c.fitting;
        expectShownBefore();
    }
}

TEST_F(CutTextTest, SingleLineCutsHtmlSourceMarkupIncluded) {
    std::string html = "<b>ART</b> FAIR TONIGHT";
    fitWidthTo("<b>ART</b> FAIR TONI", "<b>ART</b> FAIR TONIG", Markup::Html);
    EXPECT_EQ(BMUtils::cutSingleLine(field, html, Markup::Html), "<b>ART</b> FAIR ...");
    expectShownBefore();
}

TEST_F(CutTextTest, FieldGetsBackItsHtml) {
    field.setHtmlText("<i>before</i>");
    field.setWidth(10);
    BMUtils::cutSingleLine(field, "a long plain text that cannot fit");
    EXPECT_TRUE(field.isHtml());
    EXPECT_EQ(field.htmlText(), "<i>before</i>");
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setHeight(10);
    BMUtils::cutMultiLine("many words that cannot fit here", field);
    EXPECT_TRUE(field.isHtml());
    EXPECT_EQ(field.htmlText(), "<i>before</i>");
}

// A wrapping box one word wide and two lines high; the words are anagrams, so each takes a line.
class CutMultiLineTest : public CutTextTest {
protected:
    void SetUp() override {
        CutTextTest::SetUp();
        field.setMultiline(true);
        field.setWordWrap(true);
        field.setWidth((widthOf("stone") + widthOf("stone notes")) / 2 + 2 * TextField::GUTTER);
        field.setText("stone notes");
        ASSERT_EQ(field.numLines(), 2);
        field.setHeight(field.textHeight() + 1);
        field.setText("shown before");
    }
};

TEST_F(CutMultiLineTest, CutsWordsThenCharacters) {
    struct Case {
        const char* text;
        Markup markup;
        const char* result;
    };
    for (Case c :
         {// Fits: unchanged.
          Case{"stone notes", Markup::Plain, "stone notes"}, Case{"stone", Markup::Plain, "stone"},
          // The fitting words less their last 3 characters.
          Case{"stone notes tones onset steno", Markup::Plain, "stone no..."},
          Case{"stone notes tones", Markup::Plain, "stone no..."},
          // HTML: one word fewer than fits.
          Case{"stone notes tones onset steno", Markup::Html, "stone..."},
          Case{"<b>stone</b> notes tones onset", Markup::Html, "<b>stone</b>..."}}) {
        EXPECT_EQ(BMUtils::cutMultiLine(c.text, field, c.markup), c.result) << c.text;
        expectShownBefore();
    }
}

TEST_F(CutMultiLineTest, NothingFitsGivesEllipsisAlone) {
    field.setHeight(1);
    EXPECT_EQ(BMUtils::cutMultiLine("stone notes tones", field), "...");
    EXPECT_EQ(BMUtils::cutMultiLine("stone notes tones", field, Markup::Html), "...");
    expectShownBefore();
}

}  // namespace
