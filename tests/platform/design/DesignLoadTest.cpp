/*
 * Loads design files from strings and from folders the tests write, then checks the load report
 * and what the library holds. An error rejects the whole file and none of its symbols are kept,
 * while a warning leaves it loaded. Messages carry the file and line, so the line breaks inside
 * the XML strings matter: moving one changes the expected number. Folder loads must also give the
 * same result whatever order the files are read in. The last test covers the DesignValues readers,
 * which return an empty optional for text they refuse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/design/DesignLibrary.h"
#include "platform/design/DesignValues.h"
#include "tests/platform/design/DesignTestFolder.h"

using namespace platform;

namespace {

// Puts messages on separate lines so that a failed assertion can print a whole report.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

TEST(DesignLoad, MalformedFilesFailWithTheFileAndLine) {
    // An empty reason matches any message, because searching for an empty string succeeds at
    // position 0. Those cases check only the file and line.
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* reason;  // expected somewhere in the message
    };
    const std::vector<Case> cases = {
        {"unclosed element", "<design>\n<symbol name='a'>\n<shape>\n</symbol>\n</design>", 4,
         "mismatch"},
        {"not XML at all", "hello", 1, ""},
        {"empty file", "", 1, ""},
        {"wrong root", "<?xml version='1.0'?>\n<scene/>", 2, "<design>"},
        {"unknown element in a symbol",
         "<design>\n<symbol name='a'>\n  <container/>\n  <sprite name='s'/>\n</symbol>\n</design>",
         4, "unknown element <sprite>"},
        {"a number that is not one",
         "<design>\n<symbol name='a'>\n<shape x='12px'/>\n</symbol>\n</design>", 3, "x \"12px\""},
        {"an unknown colour name",
         "<design>\n<symbol name='a'>\n<shape>\n<rect width='1' height='1' fill='accnt'/>\n"
         "</shape>\n</symbol>\n</design>",
         4, "fill \"accnt\""},
        {"a symbol without a name", "<design>\n\n<symbol/>\n</design>", 3, "needs name"},
        {"a grid of three numbers", "<design>\n<symbol name='a' grid='1,2,3'/>\n</design>", 2,
         "grid"},
        {"a text with an unknown format",
         "<design>\n<symbol name='a'>\n<text format='nope'/>\n</symbol>\n</design>", 3,
         "no text format named nope"},
        {"a picture path that leaves the folder",
         "<design>\n<symbol name='a'>\n<bitmap src='../secret.png'/>\n</symbol>\n</design>", 3,
         "inside the design folder"},
        {"an absolute picture path",
         "<design>\n<symbol name='a'>\n<bitmap src='/etc/passwd'/>\n</symbol>\n</design>", 3,
         "inside the design folder"},
        {"a frame that shows an unknown child",
         "<design>\n<symbol name='a'>\n<shape name='s'/>\n<frame>\n<show name='t'/>\n</frame>\n"
         "</symbol>\n</design>",
         5, "no child named t"},
        {"two timeline children with one name",
         "<design>\n<symbol name='a'>\n<shape name='s'/>\n<shape name='s'/>\n<frame/>\n"
         "</symbol>\n</design>",
         2, "named s"},
        {"a button without an up state",
         "<design>\n<symbol name='a'>\n<button>\n<down><shape/></down>\n</button>\n</symbol>\n"
         "</design>",
         3, "<up>"},
        {"a palette colour that is not one",
         "<design>\n<palette>\n<color name='a' value='orange'/>\n</palette>\n</design>", 3,
         "value"},
        {"an icon without a size",
         "<design>\n<symbol name='a'>\n<icon src='i.svg'/>\n</symbol>\n</design>", 3,
         "width and a height"},
    };
    for (const Case& c : cases) {
        // A new library for each case, so the check for no symbols below speaks of this file
        // alone.
        DesignLibrary library;
        auto report = library.loadText(c.text, "design/broken.xml", ".");
        // A broken file gives one error, even where further faults could follow from it. The
        // assertion also guards the read of errors[0].
        ASSERT_EQ(report.errors.size(), 1u) << c.name;
        const std::string& message = report.errors[0];
        std::string where = "design/broken.xml:" + std::to_string(c.line) + ":";
        EXPECT_EQ(message.rfind(where, 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_TRUE(library.symbolNames().empty()) << c.name;
    }
}

// The screen uses a colour and a format defined in c-styles.xml, which comes after it by name, so
// styles from the whole folder must be known before symbols are checked.
TEST(DesignLoad, AFolderLoadsEveryGoodFileAndNamesTheBadOne) {
    designtest::TestFolder folder;
    // Files use each other's colours and formats whatever their name order.
    folder.write("a-screen.xml",
                 "<design>\n<symbol name='screen'>\n<text name='t_txt' format='body'/>\n"
                 "<shape name='s'><rect width='4' height='4' fill='accent'/></shape>\n"
                 "</symbol>\n</design>");
    folder.write("b-broken.xml", "<design>\n<symbol name='lost'>\n</design>");
    folder.write("c-styles.xml",
                 "<design>\n<palette><color name='accent' value='#F15B29'/></palette>\n"
                 "<formats><format name='body' size='20' color='accent'/></formats>\n</design>");
    // A file without the xml extension is passed over: it is neither counted as loaded nor
    // reported as an error.
    folder.write("notes.txt", "not a design");
    DesignLibrary library;
    auto report = library.loadFolder(folder.path());
    ASSERT_EQ(report.errors.size(), 1u) << joined(report.errors);
    EXPECT_NE(report.errors[0].find("b-broken.xml:3:"), std::string::npos) << report.errors[0];
    EXPECT_EQ(report.filesLoaded, 2u);
    EXPECT_TRUE(library.hasSymbol("screen"));
    EXPECT_FALSE(library.hasSymbol("lost"));
    EXPECT_EQ(library.color("accent"), 0xF15B29u);
    ASSERT_TRUE(library.textFormat("body"));
    // The format named its colour accent, and the library hands it out already resolved to the
    // number.
    EXPECT_EQ(library.textFormat("body")->color, 0xF15B29u);
    EXPECT_EQ(library.textFormat("body")->size, 20);
}

// Files are read side by side, yet the library is the one a reading in name order makes: the
// first file's symbol of a name is kept, and errors and warnings come in the files' order.
TEST(DesignLoad, AFolderOfManyFilesLoadsAsIfReadInNameOrder) {
    designtest::TestFolder folder;
    const int files = 12;
    for (int i = 0; i < files; ++i) {
        char name[32];
        // The zero padding makes name order equal number order. Without it f10.xml would sort
        // before f2.xml.
        std::snprintf(name, sizeof name, "f%02d.xml", i);
        const std::string own = "only" + std::to_string(i);
        if (i % 4 == 3) {
            folder.write(name, "<design>\n<symbol name='" + own +
                                   "'>\n<shape>\n<rect width='1' height='1' fill='nope'/>\n"
                                   "</shape>\n</symbol>\n</design>");
            continue;
        }
        folder.write(name, "<design><symbol name='shared'><shape name='from" + std::to_string(i) +
                               "'/></symbol><symbol name='" + own + "'/></design>");
    }
    DesignLibrary library;
    auto report = library.loadFolder(folder.path());
    ASSERT_EQ(report.errors.size(), 3u) << joined(report.errors);
    for (std::size_t e = 0; e < report.errors.size(); ++e) {
        char name[32];
        // Maps the error's index back to its file: 0, 1 and 2 give f03, f07 and f11, so the order
        // of the errors is checked too.
        std::snprintf(name, sizeof name, "f%02zu.xml:4:", e * 4 + 3);
        EXPECT_NE(report.errors[e].find(name), std::string::npos) << report.errors[e];
    }
    EXPECT_EQ(report.filesLoaded, static_cast<std::size_t>(files - 3));
    ASSERT_TRUE(library.symbol("shared"));
    ASSERT_EQ(library.symbol("shared")->root.children.size(), 1u);
    // The shape's name carries the number of its file, which shows whose version of shared was
    // kept.
    EXPECT_EQ(library.symbol("shared")->root.children[0].name, "from0");
    std::vector<std::string> kept;
    // The part before the first colon is the path, and filename() strips the folder from it. Of
    // the nine good files f00 supplies the kept symbol, so the other eight warn.
    for (const std::string& warning : report.warnings)
        kept.push_back(std::filesystem::path(warning.substr(0, warning.find(':'))).filename());
    EXPECT_EQ(kept, (std::vector<std::string>{"f01.xml", "f02.xml", "f04.xml", "f05.xml",
                                              "f06.xml", "f08.xml", "f09.xml", "f10.xml"}))
        << joined(report.warnings);
    // A rejected file must not leave its own symbol behind, and a file whose shared was refused
    // must still keep its other one.
    for (int i = 0; i < files; ++i)
        EXPECT_EQ(library.hasSymbol("only" + std::to_string(i)), i % 4 != 3) << i;
}

TEST(DesignLoad, MissingFolderIsAnError) {
    DesignLibrary library;
    auto report = library.loadFolder("/nonexistent/design/folder");
    EXPECT_FALSE(report.ok());
}

// Both loads go into one library. The warning has to name two places, the refused symbol at
// two.xml:2 and the kept one at one.xml:1, and the second load still counts as ok.
TEST(DesignLoad, DuplicateSymbolsKeepTheFirstAndWarn) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText("<design><symbol name='a'><shape name='first'/></symbol></design>",
                              "one.xml", ".")
                    .ok());
    auto report = library.loadText(
        "<design>\n<symbol name='a'><shape name='second'/></symbol></design>", "two.xml", ".");
    EXPECT_TRUE(report.ok());
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("two.xml:2"), std::string::npos) << report.warnings[0];
    EXPECT_NE(report.warnings[0].find("one.xml:1"), std::string::npos) << report.warnings[0];
    EXPECT_EQ(library.symbol("a")->root.children[0].name, "first");
}

TEST(DesignLoad, UnknownAttributesAndMissingFilesOnlyWarn) {
    designtest::TestFolder folder;
    DesignLibrary library;
    // The last argument is the folder that picture paths are resolved against. It is empty here,
    // so the picture cannot be found, yet the symbol is kept.
    auto report = library.loadText(
        "<design>\n<symbol name='a'>\n<shape name='s' colour='red'/>\n"
        "<bitmap name='b' src='pictures/none.png'/>\n</symbol>\n</design>",
        "w.xml", folder.path());
    EXPECT_TRUE(report.ok()) << joined(report.errors);
    ASSERT_EQ(report.warnings.size(), 2u) << joined(report.warnings);
    EXPECT_NE(report.warnings[0].find("w.xml:3: unknown attribute colour"), std::string::npos);
    EXPECT_NE(report.warnings[1].find("w.xml:4"), std::string::npos);
    EXPECT_TRUE(library.hasSymbol("a"));
}

// The readers return optionals, and comparing one with a plain value is false when it is empty, so
// these checks also fail on a refused value.
TEST(DesignValues, ReadTheValueSyntaxes) {
    const std::map<std::string, std::uint32_t> palette = {{"accent", 0xF15B29}};
    EXPECT_EQ(DesignValues::color("#F15B29", {}), 0xF15B29u);
    EXPECT_EQ(DesignValues::color("0xf15b29", {}), 0xF15B29u);
    // Spaces around a palette name are ignored.
    EXPECT_EQ(DesignValues::color(" accent ", palette), 0xF15B29u);
    // A colour needs a # or 0x prefix and exactly six hex digits. F15B29 without a prefix is taken
    // as a name, and the palette has none like it.
    for (const char* bad : {"#F15B2", "#F15B29A", "0x", "F15B29", "#GG0000", ""}) {
        EXPECT_FALSE(DesignValues::color(bad, palette)) << bad;
    }
    EXPECT_EQ(DesignValues::number("-12.5"), -12.5);
    EXPECT_EQ(DesignValues::number("+3"), 3);
    // The whole text must be a finite number, so an unfinished exponent, a unit, nan, inf and a
    // decimal comma are refused.
    for (const char* bad : {"", "1e", "12px", "nan", "inf", "1,5"}) {
        EXPECT_FALSE(DesignValues::number(bad)) << bad;
    }
    EXPECT_EQ(DesignValues::rect("10, 10, 20 ,30"), (Rect{10, 10, 20, 30}));
    // A rectangle of zero width is refused, as is one with a fifth number.
    EXPECT_FALSE(DesignValues::rect("10,10,0,30"));
    EXPECT_FALSE(DesignValues::rect("10,10,20,30,40"));
    auto points = DesignValues::points("0,0 10,0 5,8");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), 3u);
    // The second point has no y, and one incomplete pair makes the whole list invalid.
    EXPECT_FALSE(DesignValues::points("0,0 10"));
    EXPECT_EQ(DesignValues::flag("1"), true);
    EXPECT_FALSE(DesignValues::flag("yes"));
}

}  // namespace
