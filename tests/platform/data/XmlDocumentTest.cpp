/*
 * Parses small XML texts and checks what the handles into the tree return, how edits through them
 * behave and what serialising writes back. Most tests go through parsed(), which turns a refused
 * parse into a test failure. Several share the kConfig text, so changing it shifts child counts
 * and values asserted in different places. The round-trip tests write a tree with toString(),
 * parse the result and compare values, holding writer and reader to each other.
 */
#include "platform/data/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// For text a test expects to be valid. EXPECT_TRUE records a failure without leaving the function,
// so a document with the root "failed" is returned and the caller's own checks still run instead
// of reading an empty optional.
XmlDocument parsed(const std::string& text) {
    std::string error;
    auto document = XmlDocument::parse(text, &error);
    EXPECT_TRUE(document) << error;
    return document.value_or(XmlDocument::create("failed"));
}

// Mixes what the reader must drop with what it must keep. One comment hides a second server
// element, and an other element breaks up the run of items. The src section opens with two
// brackets after CDATA: the second belongs to the text, which therefore starts with
// "[server-url]".
const char* kConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- shipped configuration -->
<app-config>
    <!-- <server>http://old.example</server> -->
    <server><![CDATA[http://127.0.0.1:8765/api]]></server>
    <?editor keep?>
    <exhibits>
        <src><![CDATA[[server-url]/exhibits/?page=[page]&]]></src>
        <point-src>[server-url]/exhibits/[id]/</point-src>
        <messages>
            <error title="Error" text="Try &quot;again&quot; &amp; later"/>
        </messages>
    </exhibits>
    <social>
        <rate><days val="3"/></rate>
        <share><item>a</item><item>b</item><other/><item>c</item></share>
    </social>
</app-config>)";

}  // namespace

TEST(XmlDocument, CommentsInstructionsAndBlankTextAreDroppedAndCdataReadsAsText) {
    XmlDocument document = parsed(kConfig);
    XmlNode root = document.root();
    EXPECT_EQ(root.name(), "app-config");
    // A count of 2 would mean that the server inside the comment had been read as an element.
    EXPECT_EQ(root.children("server").size(), 1u);
    EXPECT_EQ(root.childText("server"), "http://127.0.0.1:8765/api");
    EXPECT_EQ(root.child("exhibits").childText("src"), "[server-url]/exhibits/?page=[page]&");
    EXPECT_EQ(root.child("exhibits").childText("point-src"), "[server-url]/exhibits/[id]/");
    EXPECT_EQ(root.toString().find("<!--"), std::string::npos);
    EXPECT_EQ(root.toString().find("<?"), std::string::npos);
    // server, exhibits and social. A kept comment, instruction or line break between elements
    // would raise the count.
    EXPECT_EQ(root.children().size(), 3u);
}

TEST(XmlDocument, MissingElementsAndAttributesReadAsEmptyText) {
    // The temporary document is gone after this statement, so the root handle alone has to keep
    // the tree usable.
    XmlNode root = parsed(kConfig).root();
    EXPECT_TRUE(root.child("absent").isNull());
    // A null handle answers child() with another null handle, so a long path can be read without
    // checking each step.
    EXPECT_EQ(root.child("absent").child("deeper").text(), "");
    EXPECT_EQ(root.childText("absent"), "");
    EXPECT_EQ(root.child("absent").attribute("val"), "");
    EXPECT_TRUE(root.child("absent").children().empty());
    EXPECT_EQ(root.child("social").child("rate").child("days").attribute("val"), "3");
    EXPECT_EQ(root.child("social").child("rate").child("days").attribute("other"), "");
    // attribute() gives empty text for a missing name, so only hasAttribute() can tell missing
    // from present but empty.
    EXPECT_FALSE(root.child("social").child("rate").child("days").hasAttribute("other"));
    EXPECT_TRUE(root.child("social").child("rate").child("days").hasAttribute("val"));
}

TEST(XmlDocument, ChildrenByNameKeepDocumentOrder) {
    XmlNode share = parsed(kConfig).root().child("social").child("share");
    std::string texts;
    for (const XmlNode& item : share.children("item"))
        texts += item.text();
    EXPECT_EQ(texts, "abc");
    EXPECT_EQ(share.children().size(), 4u);
    // The parent handle is obtained by another route than share, yet the two compare equal because
    // they refer to the same element.
    EXPECT_EQ(share.children("item")[0].parent(), share);
}

TEST(XmlDocument, EntitiesInAttributesAreDecodedOnReadAndEscapedOnWrite) {
    XmlNode error = parsed(kConfig).root().child("exhibits").child("messages").child("error");
    EXPECT_EQ(error.attribute("text"), R"(Try "again" & later)");
    // A single element serialises to text that parses as a document of its own, with that element
    // as root. An unescaped quote would end the attribute early and make this parse fail.
    XmlNode again = parsed(error.toString()).root();
    EXPECT_EQ(again.attribute("text"), R"(Try "again" & later)");
}

// The values include "]]>", which would close a CDATA section early, non-ASCII characters, and
// outer spaces that must not be trimmed.
TEST(XmlDocument, TextWithMarkupCharactersSurvivesSerialising) {
    for (const std::string& text :
         {std::string("a & b"), std::string("<b>bold</b>"), std::string("x ]]> y"),
          std::string("\"quoted\" 'single'"), std::string("http://h/p?a=1&b=2"),
          std::string("ü → ✓"), std::string("  padded  ")}) {
        XmlDocument document = XmlDocument::create("value");
        document.root().setText(text);
        // The same value is stored as text and as an attribute, since the two places need
        // different characters escaped.
        document.root().setAttribute("copy", text);
        const std::string serialised = document.toString();
        // The element is called value, so "<b>" can appear only if the bold sample was written
        // unescaped.
        EXPECT_EQ(serialised.find("<b>"), std::string::npos) << serialised;
        XmlNode back = parsed(serialised).root();
        EXPECT_EQ(back.text(), text) << serialised;
        EXPECT_EQ(back.attribute("copy"), text) << serialised;
    }
}

TEST(XmlDocument, SerialisedDocumentParsesBackToTheSameKeys) {
    XmlDocument document = parsed(kConfig);
    const std::string first = document.toString();
    XmlDocument again = parsed(first);
    // Compared with the first output, not with kConfig, because comments and blank text are
    // already lost after the first parse.
    EXPECT_EQ(again.toString(), first);
    EXPECT_EQ(again.root().child("exhibits").childText("src"),
              "[server-url]/exhibits/?page=[page]&");
}

// A comment or CDATA section splits the text into pieces that text() joins in order. Text inside a
// child element is left out, so the last case gives "xy" and not "xinnery".
TEST(XmlDocument, TextAroundADroppedCommentIsReadWhole) {
    EXPECT_EQ(parsed("<a>first<!-- note -->second</a>").root().text(), "firstsecond");
    EXPECT_EQ(parsed("<a>one<![CDATA[ & two]]></a>").root().text(), "one & two");
    EXPECT_EQ(parsed("<a>x<b>inner</b>y</a>").root().text(), "xy");
}

TEST(XmlDocument, MalformedTextIsRefusedWithAReason) {
    for (const std::string& text :
         std::vector<std::string>{"", "plain text", "<a>", "<a></b>", "<!-- only a comment -->"}) {
        std::string error;
        EXPECT_FALSE(XmlDocument::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(XmlDocument, HandlesShareTheLiveElementAndCopiesStandApart) {
    XmlDocument document = parsed(kConfig);
    XmlNode section = document.root().child("exhibits");
    // The copy is taken before either side is edited. Each edit below must then show on one side
    // only.
    XmlNode copy = section.copy();

    section.child("src").setText("changed");
    copy.appendChild("artist-id").setText("201");

    EXPECT_EQ(document.root().child("exhibits").childText("src"), "changed");
    EXPECT_EQ(copy.childText("src"), "[server-url]/exhibits/?page=[page]&");
    EXPECT_EQ(copy.childText("artist-id"), "201");
    EXPECT_TRUE(document.root().child("exhibits").child("artist-id").isNull());
}

// The inner block destroys the document while a handle into it lives on. appendCopy() then takes
// an element from that tree into another document, and the expected string shows that toString()
// adds no declaration or indentation.
TEST(XmlDocument, CopiedElementsKeepTheirDocumentAlive) {
    XmlNode kept;
    {
        XmlDocument document = parsed(kConfig);
        kept = document.root().child("social");
    }
    EXPECT_EQ(kept.child("rate").child("days").attribute("val"), "3");
    XmlDocument built = XmlDocument::create("calendar");
    built.root().appendCopy(kept.child("rate"));
    EXPECT_EQ(built.toString(), R"(<calendar><rate><days val="3"/></rate></calendar>)");
}

TEST(XmlDocument, ChangesOnANullHandleDoNothing) {
    // A default-constructed handle refers to no element.
    XmlNode missing;
    missing.setText("x");
    missing.setAttribute("a", "b");
    EXPECT_TRUE(missing.appendChild("child").isNull());
    EXPECT_TRUE(missing.copy().isNull());
    EXPECT_EQ(missing.toString(), "");
}

// Each sample is pasted both into a double-quoted attribute and between tags, so one escaped form
// has to read back correctly in both places.
TEST(XmlDocument, EscapeMakesTextSafeToPasteIntoSerialisedXml) {
    struct Case {
        std::string raw;
        std::string escaped;
    };
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"a&b", "a&amp;b"}, Case{"<x>", "&lt;x&gt;"},
          Case{"\"q\"", "&quot;q&quot;"}, Case{"it's", "it&apos;s"}, Case{"", ""}}) {
        EXPECT_EQ(XmlDocument::escape(c.raw), c.escaped);
        XmlNode back = parsed("<v a=\"" + XmlDocument::escape(c.raw) + "\">" +
                              XmlDocument::escape(c.raw) + "</v>")
                           .root();
        EXPECT_EQ(back.text(), c.raw);
        EXPECT_EQ(back.attribute("a"), c.raw);
    }
}
