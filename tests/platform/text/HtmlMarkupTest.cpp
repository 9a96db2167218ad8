/*
 * Checks the translation of a small HTML subset into Pango markup, plain text and link ranges.
 * Most tests feed the markup back through Pango's own parser, since the plain text and the link
 * offsets are of use only if they match the text Pango ends up with. Tables cover single rules,
 * and further tests cover cut sources, deep nesting, dropped line breaks, links, line endings and
 * escaping.
 */
#include "platform/text/HtmlMarkup.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>
#include <vector>

using platform::text::HtmlMarkup;
using platform::text::LineBreaks;
using platform::text::TextLink;

namespace {

// Lets Pango judge the markup. The text Pango extracts is handed out only on success, so a caller
// must check the answer before using it.
bool pangoAccepts(const std::string& markup, std::string* text = nullptr) {
    GError* error = nullptr;
    char* parsedText = nullptr;
    const bool ok =
        pango_parse_markup(markup.c_str(), -1, 0, nullptr, &parsedText, nullptr, &error);
    // The copy has to be made before g_free releases Pango's buffer. After a failure that pointer
    // is still null, which g_free accepts.
    if (ok && text != nullptr) *text = parsedText;
    g_free(parsedText);
    g_clear_error(&error);
    return ok;
}

// The markup is compared as an exact string, so attribute order and quoting count as well as
// meaning.
struct TranslationCase {
    const char* name;
    std::string html;
    std::string plain;
    std::string markup;
};

// These strings are built at start-up and used by the table below. Within one source file such
// initialisation runs from top to bottom, so they must stay above it.
const std::string BOLD = "<span font_weight=\"bold\">";
const std::string ITALIC = "<span font_style=\"italic\">";
const std::string END = "</span>";
// U+FFFD in UTF-8, expected wherever the input holds a character or byte that markup cannot carry.
const std::string REPLACEMENT = "\xEF\xBF\xBD";

// Pango's size attribute counts in 1024ths, so 30 gives 30720, the number written out in the
// uppercase attributes case.
std::string sized(int pixels) {
    return "<span size=\"" + std::to_string(pixels * 1024) + "\">";
}

// Relative sizes start from the base of 12 that the test passes: +4 gives 16, -2 gives 10, and -50
// would give -38 and is raised to 1. Inside a size of 20, +4 gives 24. A font tag whose attributes
// are all ignored still opens a bare span, so its closing tag has a partner. Closing bold while
// italic is open inside it ends both spans and opens italic again for the text that follows.
const std::vector<TranslationCase> TRANSLATIONS = {
    {"plain", "plain text", "plain text", "plain text"},
    {"bold", "<b>bold</b>", "bold", BOLD + "bold" + END},
    {"unclosed tags close at the end", "<b><i>both", "both", BOLD + ITALIC + "both" + END + END},
    {"ampersand inside bold", "<b>&</b>", "&", BOLD + "&amp;" + END},
    {"script tag dropped, text kept and escaped", "<script>alert(1)</script>", "alert(1)",
     "alert(1)"},
    {"lone less-than", "<", "<", "&lt;"},
    {"less-than before a blank", "a < b", "a < b", "a &lt; b"},
    {"less-than before a digit", "1<2", "1<2", "1&lt;2"},
    {"greater-than and quotes are escaped", "a > \"b\" 'c'", "a > \"b\" 'c'",
     "a &gt; &quot;b&quot; &apos;c&apos;"},
    {"close without open is ignored", "a</b>b", "ab", "ab"},
    {"misnested close reopens the inner tag", "<b><i>x</b>y</i>", "xy",
     BOLD + ITALIC + "x" + END + END + ITALIC + "y" + END},
    {"self-closing bold shows nothing", "<b/>x", "x", "x"},
    {"uppercase tags", "<B>x</B><I>y</I>", "xy", BOLD + "x" + END + ITALIC + "y" + END},
    {"unknown tags vanish", "<span class='big'>t</span><img src='a.png'>", "t", "t"},
    {"comment dropped", "<!-- note -->y", "y", "y"},
    {"tag cut short at the end is dropped", "abc<font size='1", "abc", "abc"},
    {"tag name cut short at the end is dropped", "abc<fo", "abc", "abc"},
    // Line breaks.
    {"br", "a<br>b", "a\nb", "a\nb"},
    {"br self-closed", "a<br/>b<br />c<BR>d", "a\nb\nc\nd", "a\nb\nc\nd"},
    {"paragraphs", "<p>a</p><p>b</p>", "a\nb", "a\nb"},
    {"paragraph after text", "a<p>b", "a\nb", "a\nb"},
    {"last paragraph adds no empty line", "<p>a</p>", "a", "a"},
    {"br after paragraph", "<p>a</p><br>b", "a\n\nb", "a\n\nb"},
    // Fonts.
    {"absolute size", "<font size='75'>3 OF 7", "3 OF 7", sized(75) + "3 OF 7" + END},
    {"relative sizes from the base", "<font size='+4'>a</font><font size='-2'>b</font>", "ab",
     sized(16) + "a" + END + sized(10) + "b" + END},
    {"nested relative size adds to the outer", "<font size='20'>a<font size='+4'>b</font></font>",
     "ab", sized(20) + "a" + sized(24) + "b" + END + END},
    {"size below the least is clamped", "<font size='-50'>a</font>", "a", sized(1) + "a" + END},
    {"size that is not a number is ignored", "<font size='big'>a</font>", "a", "<span>a" + END},
    {"colour in double quotes", "<font color=\"#FF0000\">r</font>", "r",
     "<span foreground=\"#ff0000\">r" + END},
    {"colour unquoted", "<font color=#00ff00>g</font>", "g",
     "<span foreground=\"#00ff00\">g" + END},
    {"uppercase font attributes", "<FONT COLOR='#F15B29' SIZE='30'>x</FONT>", "x",
     "<span size=\"30720\" foreground=\"#f15b29\">x" + END},
    {"colour name is ignored", "<font color='red'>r</font>", "r", "<span>r" + END},
    {"bold face by alias", "<font face='LetoSans Bold'>t", "t",
     "<span font_family=\"Lato, DejaVu Sans\" font_weight=\"700\">t" + END},
    {"unknown face gets the fallback", "<font face='Comic'>t", "t",
     "<span font_family=\"DejaVu Sans\">t" + END},
    {"attribute cannot inject markup", "<font face='\"><b>'>x</font>", "x",
     "<span font_family=\"DejaVu Sans\">x" + END},
    // Entities.
    {"named entities", "&amp;&lt;&gt;&quot;&apos;&nbsp;", "&<>\"'\xC2\xA0",
     "&amp;&lt;&gt;&quot;&apos;\xC2\xA0"},
    {"named entities in capitals", "&AMP;&LT;", "&<", "&amp;&lt;"},
    {"unknown entity stays text", "&copy; &amp", "&copy; &amp", "&amp;copy; &amp;amp"},
    {"escaped tag stays text", "&lt;b&gt;x", "<b>x", "&lt;b&gt;x"},
    {"decimal entity", "&#65;&#10;", "A\n", "A\n"},
    {"hex entity outside the basic plane", "&#x1F600;", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"hex entity with capital X", "&#X41;", "A", "A"},
    {"NUL entity", "&#0;", REPLACEMENT, REPLACEMENT},
    {"control character entity", "&#1;", REPLACEMENT, REPLACEMENT},
    {"surrogate entity", "&#xD800;", REPLACEMENT, REPLACEMENT},
    {"entity beyond Unicode", "&#x110000;", REPLACEMENT, REPLACEMENT},
    {"entity with too many digits", "&#99999999999999999999;", REPLACEMENT, REPLACEMENT},
    {"entity without digits", "&#;&#x;", "&#;&#x;", "&amp;#;&amp;#x;"},
    {"entity with bad hex digits", "&#xZZ;", "&#xZZ;", "&amp;#xZZ;"},
    {"entity without semicolon", "&#65 x", "&#65 x", "&amp;#65 x"},
    {"entity in an attribute", "<font color='&#35;ff0000'>r</font>", "r",
     "<span foreground=\"#ff0000\">r" + END},
    // Raw bytes that markup cannot carry.
    {"invalid UTF-8", "a\xFFz", "a" + REPLACEMENT + "z", "a" + REPLACEMENT + "z"},
    {"raw control character", std::string("a\x01z"), "a" + REPLACEMENT + "z",
     "a" + REPLACEMENT + "z"},
    {"raw NUL", std::string("a\0z", 3), "a" + REPLACEMENT + "z", "a" + REPLACEMENT + "z"},
};

TEST(HtmlMarkupTest, TranslatesTheSubset) {
    for (const TranslationCase& c : TRANSLATIONS) {
        SCOPED_TRACE(c.name);
        const auto translation = HtmlMarkup::translate(c.html, 12);
        EXPECT_EQ(translation.plainText, c.plain);
        EXPECT_EQ(translation.markup, c.markup);
        // A fatal assertion leaves the whole test, so a row whose markup Pango refuses also stops
        // the rows after it.
        std::string parsedText;
        ASSERT_TRUE(pangoAccepts(translation.markup, &parsedText)) << translation.markup;
        // Link offsets and letter looks index the plain text, so pango must see exactly it.
        EXPECT_EQ(parsedText, translation.plainText);
    }
}

// Sources cut at every byte (as the one-line cutter does) must still give valid markup.
TEST(HtmlMarkupTest, EveryPrefixOfASourceIsAccepted) {
    // The source mixes nested tags, quoted attributes, entities and a misnested close, so the cuts
    // fall inside a tag name, an attribute value and an entity as well as between them.
    const std::string source =
        "<p><font face='LetoSans Bold' size=\"+3\" color='#1f2022'>BY:</font> <u>A &amp; "
        "B</u><br/><a href='event:exhibit-12'>&#x1F600; more</a> &lt;<i>x</b>y</i></p>";
    // Both ends are included: length 0 tests the empty source, and the last round the whole one.
    for (std::size_t length = 0; length <= source.size(); ++length) {
        const auto translation = HtmlMarkup::translate(source.substr(0, length), 21);
        std::string parsedText;
        ASSERT_TRUE(pangoAccepts(translation.markup, &parsedText))
            << "prefix " << length << ": " << translation.markup;
        EXPECT_EQ(parsedText, translation.plainText);
    }
}

TEST(HtmlMarkupTest, DeepNestingStaysBounded) {
    std::string html;
    // Each round leaves one italic tag open, because closing bold reopens the italic inside it.
    // The depth therefore grows to 10000 unless the translator limits it.
    for (int i = 0; i < 10000; ++i)
        html += "<b><i>x</b>";
    const auto translation = HtmlMarkup::translate(html, 12);
    EXPECT_EQ(translation.plainText, std::string(10000, 'x'));
    EXPECT_TRUE(pangoAccepts(translation.markup));
    // The input is 11 bytes a round, 110000 in all, so the limit is 11 million bytes. Output that
    // repeated every open tag in each round would grow with the square of the rounds and exceed
    // it.
    EXPECT_LT(translation.markup.size(), 100 * html.size());
}

TEST(HtmlMarkupTest, SingleLineFieldsDropBreaks) {
    const auto translation =
        HtmlMarkup::translate("<p>a</p><p>b<br>c</p>", 12, LineBreaks::Dropped);
    // Dropped breaks leave nothing in their place, not even a blank, for paragraphs as well as for
    // br.
    EXPECT_EQ(translation.plainText, "abc");
}

TEST(HtmlMarkupTest, LinksCoverTheirText) {
    const auto translation = HtmlMarkup::translate(
        "go <a href='event:exhibit-12'>here</a> or <A HREF=\"http://x.org/?a=1&amp;b=2\"><b>th"
        "</b>ere</a><a href='empty'></a>",
        12);
    EXPECT_EQ(translation.plainText, "go here or there");
    // Offsets count in the plain text, with the end exclusive: "go " takes 0 to 2, so "here" is 3
    // to 7, and after " or " the word "there" is 11 to 16 although a bold tag splits it. Entities
    // in the address are decoded, and the link without text gives no entry.
    const std::vector<TextLink> expected = {{3, 7, "event:exhibit-12"},
                                            {11, 16, "http://x.org/?a=1&b=2"}};
    EXPECT_EQ(translation.links, expected);
}

struct LineEndCase {
    const char* name;
    std::string html;
    // What the link should cover in the shown text. Only a case with a line break inside its link
    // needs to set it.
    std::string linkText = "link";
};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const LineEndCase& test, std::ostream* out) {
    *out << test.name;
}

class HtmlLineEndTest : public ::testing::TestWithParam<LineEndCase> {};

// Pango's markup parser turns "\r\n" and "\r" into "\n"; the plain text and the links must
// count the same characters, or a tap lands beside its link.
TEST_P(HtmlLineEndTest, LinkOffsetsMatchTheTextPangoShows) {
    const auto translation = HtmlMarkup::translate(GetParam().html, 12);
    std::string shown;
    ASSERT_TRUE(pangoAccepts(translation.markup, &shown));
    EXPECT_EQ(translation.plainText, shown);
    // Fatal, because the next line indexes the first link.
    ASSERT_EQ(translation.links.size(), 1u);
    const TextLink& link = translation.links[0];
    // In the crlf case the shown text is "one\ntwo\nlink", so the link must start at 8. Counting
    // the raw carriage returns would give 10 and cut the wrong piece.
    EXPECT_EQ(shown.substr(link.start, link.end - link.start), GetParam().linkText);
}

// The carriage return also arrives as an entity and with a tag between it and the newline, where
// looking for the raw pair in the source would not find it. The case names become part of the test
// names, in which GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, HtmlLineEndTest,
    ::testing::Values(LineEndCase{"crlf", "one\r\ntwo\r\n<a href='x'>link</a>"},
                      LineEndCase{"lone_cr", "one\rtwo <a href='x'>link</a>"},
                      LineEndCase{"cr_entity", "one&#13;\n<a href='x'>link</a>\r\n"},
                      LineEndCase{"inside_link", "a\r\n<a href='x'>li\r\nnk</a>", "li\nnk"},
                      LineEndCase{"cr_before_tag", "a\r<b>\nb</b> <a href='x'>link</a>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlMarkupTest, PlainTextAndEscapingRoundTrip) {
    // No base size is passed here; the font tag leaves no trace in the plain text, while the br
    // becomes a newline.
    EXPECT_EQ(HtmlMarkup::plainText("<font size='-20'>Thank you,<br>Ann</font>"),
              "Thank you,\nAnn");
    // Holds a less-than, an ampersand, quotes and a newline, so escaping has to keep each of them
    // readable as text.
    const std::string text = "a < b & \"c\"\nd";
    EXPECT_EQ(HtmlMarkup::plainText(HtmlMarkup::escapeText(text)), text);
}

}  // namespace
