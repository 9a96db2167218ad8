#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "ui/BMUtils.h"
#include "ui/TextSplit.h"
#include "ui/TextUnits.h"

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

// The cuts as they were first written: one unit or one word less per layout until the text fits.
// Slow, but plainly right; the searching cuts must agree with them everywhere.
void show(TextField& field, const std::string& text, Markup markup) {
    if (markup == Markup::Html)
        field.setHtmlText(text);
    else
        field.setText(text);
}

textunits::Source sourceOf(Markup markup) {
    return markup == Markup::Html ? textunits::Source::Html : textunits::Source::Plain;
}

std::string stepwiseSingleLine(TextField& field, const std::string& text, Markup markup) {
    std::string cut = text;
    show(field, cut, markup);
    bool dropped = false;
    while (!cut.empty() && field.textWidth() > field.width()) {
        textunits::dropLast(cut, 1, sourceOf(markup));
        show(field, cut, markup);
        dropped = true;
    }
    if (!dropped) return cut;
    if (textunits::count(cut, sourceOf(markup)) < 4)
        cut.clear();
    else
        textunits::dropLast(cut, 4, sourceOf(markup));
    return cut + "...";
}

std::string joined(const std::vector<std::string_view>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? " " : "") + std::string(words[i]);
    return text;
}

std::string stepwiseMultiLine(TextField& field, const std::string& text, Markup markup) {
    show(field, text, markup);
    if (field.textHeight() <= field.height()) return text;
    const std::vector<std::string_view> words = splitText(text, ' ');
    std::size_t kept = words.size();
    while (kept > 0 && field.textHeight() > field.height())
        show(field, joined(words, --kept), markup);
    if (markup == Markup::Html) return joined(words, kept > 0 ? kept - 1 : 0) + "...";
    std::string cut = joined(words, kept);
    textunits::dropLast(cut, 3, textunits::Source::Plain);
    return cut + "...";
}

struct TrickyText {
    const char* name;
    Markup markup;
    std::string text;
};

void PrintTo(const TrickyText& row, std::ostream* out) {
    *out << row.name;
}

const TrickyText kTricky[] = {
    {"Latin", Markup::Plain, "NORTH HALL GALLERY OF CONTEMPORARY PRINTS AND DRAWINGS"},
    {"Cyrillic", Markup::Plain,
     "\xd0\x93\xd0\x90\xd0\x9b\xd0\x95\xd0\xa0\xd0\x95\xd0\xaf \xd0\xa1\xd0\x9e\xd0\x92\xd0\xa0"
     "\xd0\x95\xd0\x9c\xd0\x95\xd0\x9d\xd0\x9d\xd0\x9e\xd0\x93\xd0\x9e \xd0\x98\xd0\xa1\xd0\x9a"
     "\xd0\xa3\xd0\xa1\xd0\xa1\xd0\xa2\xd0\x92\xd0\x90"},
    // Ideographs: no spaces, so one word for the multi-line cut.
    {"Ideographs", Markup::Plain,
     "\xe6\x9d\xb1\xe4\xba\xac\xe5\x9b\xbd\xe7\xab\x8b\xe8\xbf\x91\xe4\xbb\xa3\xe7\xbe\x8e\xe8"
     "\xa1\x93\xe9\xa4\xa8\xe3\x81\xae\xe5\xb1\x95\xe8\xa6\xa7\xe4\xbc\x9a"},
    {"Devanagari", Markup::Plain,
     "\xe0\xa4\xb8\xe0\xa4\x82\xe0\xa4\x97\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa4\xb9\xe0\xa4\xbe\xe0"
     "\xa4\xb2\xe0\xa4\xaf \xe0\xa4\x95\xe0\xa4\xb2\xe0\xa4\xbe \xe0\xa4\xb8\xe0\xa4\x82\xe0"
     "\xa4\x97\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa4\xb9"},
    {"Hebrew", Markup::Plain,
     "\xd7\x92\xd7\x9c\xd7\xa8\xd7\x99\xd7\x94 \xd7\x9c\xd7\x90\xd7\x9e\xd7\xa0\xd7\x95\xd7\xaa "
     "\xd7\x97\xd7\x93\xd7\xa9\xd7\x94 ART"},
    // Letters carrying one, two and three combining marks.
    {"CombiningMarks", Markup::Plain,
     "CAFE\xcc\x81 RE\xcc\x81SIDENCE A\xcc\x88\xcc\x81 O\xcc\x83\xcc\x84\xcc\x86 NOIR E\xcc\x81"},
    {"CombiningMarksInHtml", Markup::Html,
     "<b>CAFE\xcc\x81</b> RE\xcc\x81SIDENCE &amp; A\xcc\x88\xcc\x81 NOIR"},
    // A woman artist (joined), a waving hand with a skin tone, a flag, a keycap.
    {"Emoji", Markup::Plain,
     "ART \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa8 HI \xf0\x9f\x91\x8b\xf0\x9f\x8f\xbd "
     "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7 ROOM 1\xef\xb8\x8f\xe2\x83\xa3 OPEN"},
    {"EmojiInHtml", Markup::Html,
     "<i>ART</i> \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa8 &lt;NEW&gt; "
     "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7 &#201;T&Eacute; ROOM"},
    {"TagsAndEntities", Markup::Html,
     "<b>ART FAIR</b> &amp; <font color=\"#F15B29\">PRINT</font> MARKET &#8212; TONIGHT"},
    // Words longer than the line.
    {"LongWords", Markup::Plain,
     "PNEUMONOULTRAMICROSCOPICSILICOVOLCANOCONIOSIS AND "
     "SUPERCALIFRAGILISTICEXPIALIDOCIOUSNESSES AT THE MUSEUM"},
    {"DoubleSpaces", Markup::Plain, "STONE  NOTES   TONES ONSET  "},
};

class CutAgreesWithStepwise : public CutTextTest, public testing::WithParamInterface<TrickyText> {};

// Every width from nothing to more than the whole text, in steps finer than a character.
TEST_P(CutAgreesWithStepwise, OnOneLine) {
    const TrickyText& row = GetParam();
    const double whole = widthOf(row.text, row.markup);
    ASSERT_GT(whole, 0);
    for (double width = 0; width <= whole + 8; width += 3) {
        field.setWidth(width);
        TextField stepwise;
        stepwise.setDefaultTextFormat(field.defaultTextFormat());
        stepwise.setWidth(width);
        EXPECT_EQ(BMUtils::cutSingleLine(field, row.text, row.markup),
                  stepwiseSingleLine(stepwise, row.text, row.markup))
            << "width " << width;
    }
    expectShownBefore();
}

// Narrow and wide boxes, one to four lines high.
TEST_P(CutAgreesWithStepwise, OnSeveralLines) {
    const TrickyText& row = GetParam();
    for (double width : {40.0, 90.0, 160.0, 300.0}) {
        for (int lines = 1; lines <= 4; ++lines) {
            TextField stepwise;
            for (TextField* box : {&field, &stepwise}) {
                box->setDefaultTextFormat(field.defaultTextFormat());
                box->setMultiline(true);
                box->setWordWrap(true);
                box->setWidth(width);
                box->setText("Ag");
                box->setHeight(box->textHeight() * lines + 1);
            }
            field.setText("shown before");
            EXPECT_EQ(BMUtils::cutMultiLine(row.text, field, row.markup),
                      stepwiseMultiLine(stepwise, row.text, row.markup))
                << "width " << width << ", lines " << lines;
            expectShownBefore();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BMUtils, CutAgreesWithStepwise, testing::ValuesIn(kTricky),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
