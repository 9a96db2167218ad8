#include <gtest/gtest.h>

#include <memory>
#include <ostream>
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

struct WholeUnitCase {
    const char* name;
    Markup markup;
    const char* text;
    const char* fitting;  // the longest start that fits the box
    const char* oneMore;  // that start and one unit more
    const char* result;
};

void PrintTo(const WholeUnitCase& row, std::ostream* out) {
    *out << row.name;
}

class CutWholeUnits : public CutTextTest, public testing::WithParamInterface<WholeUnitCase> {};

// A cut that keeps entities, tags, accented letters and emoji whole: the four more units it
// drops after the fit each count as one.
TEST_P(CutWholeUnits, NeverSplitsAnEntityATagOrACharacter) {
    const WholeUnitCase& row = GetParam();
    fitWidthTo(row.fitting, row.oneMore, row.markup);
    EXPECT_EQ(BMUtils::cutSingleLine(field, row.text, row.markup), row.result);
    expectShownBefore();
}

const WholeUnitCase kWholeUnits[] = {
    {"AmpersandEntity", Markup::Html, "NORTH HALL GALLERY &amp; CO", "NORTH HALL GALLERY &amp; C",
     "NORTH HALL GALLERY &amp; CO", "NORTH HALL GALLERY..."},
    {"LessAndGreaterEntities", Markup::Html, "&lt;B&gt; SIDE GALLERY", "&lt;B&gt; SI",
     "&lt;B&gt; SID", "&lt;B..."},
    {"NamedAccentEntity", Markup::Html, "CAF&Eacute; DES ARTS", "CAF&Eacute; D", "CAF&Eacute; DE",
     "CA..."},
    {"NumericEntity", Markup::Html, "CAF&#201; DES ARTS", "CAF&#201; D", "CAF&#201; DE", "CA..."},
    {"ClosingTag", Markup::Html, "<b>ART FAIR</b> NOW", "<b>ART FAIR</b> N", "<b>ART FAIR</b> NO",
     "<b>ART FAI..."},
    {"CombiningAccentInHtml", Markup::Html, "CAFE\xcc\x81 NOIR", "CAFE\xcc\x81 N",
     "CAFE\xcc\x81 NO", "CA..."},
    {"CombiningAccent", Markup::Plain, "CAFE\xcc\x81 NOIR", "CAFE\xcc\x81 N", "CAFE\xcc\x81 NO",
     "CA..."},
    // A woman artist: woman, zero-width joiner, palette.
    {"JoinedEmoji", Markup::Html, "ART \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa8 ROOM",
     "ART \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa8 R",
     "ART \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa8 RO", "ART..."},
    // A flag: two regional indicators.
    {"FlagEmoji", Markup::Plain, "GALERIE \xf0\x9f\x87\xab\xf0\x9f\x87\xb7 PARIS",
     "GALERIE \xf0\x9f\x87\xab\xf0\x9f\x87\xb7 P", "GALERIE \xf0\x9f\x87\xab\xf0\x9f\x87\xb7 PA",
     "GALERIE..."},
};

INSTANTIATE_TEST_SUITE_P(BMUtils, CutWholeUnits, testing::ValuesIn(kWholeUnits),
                         [](const auto& info) { return std::string(info.param.name); });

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
