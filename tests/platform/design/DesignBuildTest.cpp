/*
 * Builds display objects from design XML held in strings and checks the trees that come out. The
 * path is the same throughout: loadText() reads symbols into a DesignLibrary, build() makes a new
 * object from one of them, and child<T>() looks up parts by name or slash-separated path, giving
 * null when the part is absent or of another type. Class factories are registered before build()
 * so that a symbol's class can be found. Problems met while building do not fail the build but
 * collect in buildWarnings(), which is why several tests count its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

// Two symbols share the class TopBar: one has the three parts, the other only the background,
// which exercises the missing-part path. The title's format says size 30 while the field says 28,
// and the button's 80 by 80 hit area is invisible and larger than its 40 by 40 arrow, so tests can
// tell which value or area was used.
const char* kBar = R"(<design>
  <palette><color name="accent" value="#F15B29"/></palette>
  <formats><format name="title" family="LetoSans Bold" size="30" color="accent" align="center"/></formats>
  <symbol name="TopBar" class="TopBar">
    <shape name="bg_mc"><rect width="640" height="100" fill="accent"/></shape>
    <text name="title_txt" format="title" x="20" y="30" width="600" height="40" size="28">Home</text>
    <button name="back_btn" x="10" y="10">
      <up><shape name="arrow"><rect width="40" height="40" fill="#FFFFFF"/></shape></up>
      <hit><shape><rect width="80" height="80" fill="#000000" alpha="0"/></shape></hit>
    </button>
  </symbol>
  <symbol name="BareBar" class="TopBar">
    <shape name="bg_mc"><rect width="640" height="100" fill="accent"/></shape>
  </symbol>
</design>)";

// A class bound to a symbol: finds its parts when the design is in, any of them may be missing.
class TopBar : public Container, public DesignBound {
public:
    // Called by the build once the parts have been added. It records what it finds at that moment,
    // and the tests read the fields afterwards.
    void onDesignBuilt() override {
        ++builtCalls;
        // Stored here and not counted later, because only the number at the time of the call
        // proves that the parts came first.
        childrenWhenBuilt = numChildren();
        title = child<TextField>(*this, "title_txt");
        back = child<Button>(*this, "back_btn");
        // bg_mc is a shape, so asking for it as a text field has to give null.
        wrongType = child<TextField>(*this, "bg_mc");
        // BareBar has no title, so the pointer may be null here.
        if (title) title->setText("Bound");
    }
    int builtCalls = 0;
    std::size_t childrenWhenBuilt = 0;
    std::shared_ptr<TextField> title;
    std::shared_ptr<Button> back;
    std::shared_ptr<TextField> wrongType;
};

// Gives each test a fresh library with kBar loaded and TopBar registered. Tests under the plain
// DesignBuild name make their own library instead.
class DesignBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop is one shared instance, so it is reset before and after each test to keep
        // one test's state out of the next.
        FrameLoop::instance().reset();
        library.registerClass<TopBar>("TopBar");
        auto report = library.loadText(kBar, "bar.xml", ".");
        // The message is evaluated only when the assertion fails, so errors[0] is not read from
        // the empty list of a good load.
        ASSERT_TRUE(report.ok()) << report.errors[0];
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    DesignLibrary library;
};

TEST_F(DesignBuildTest, TheClassFactoryMakesTheObjectThenItFindsItsParts) {
    auto bar = library.build<TopBar>("TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->builtCalls, 1);
    EXPECT_EQ(bar->childrenWhenBuilt, 3u) << "the parts are in before onDesignBuilt";
    ASSERT_NE(bar->title, nullptr);
    // The design says "Home". Reading "Bound" shows that the text from the data went in before the
    // hook changed it.
    EXPECT_EQ(bar->title->text(), "Bound");
    EXPECT_EQ(bar->title->x(), 20);
    EXPECT_EQ(bar->title->defaultTextFormat().family, "LetoSans Bold");
    EXPECT_EQ(bar->title->defaultTextFormat().size, 28) << "the field's own size overrides";
    // The field names the format, the format names the palette colour accent, and that resolves to
    // this number.
    EXPECT_EQ(bar->title->defaultTextFormat().color, 0xF15B29u);
    EXPECT_EQ(bar->title->defaultTextFormat().align, text::TextAlign::Center);
    ASSERT_NE(bar->back, nullptr);
    EXPECT_NE(bar->back->hitState(), nullptr);
    EXPECT_EQ(bar->back->downState(), bar->back->upState()) << "a missing state looks like up";
    EXPECT_EQ(bar->wrongType, nullptr) << "a part of another type is not handed out";
    // Every build is a new object.
    auto second = library.build<TopBar>("TopBar");
    EXPECT_NE(second, bar);
    EXPECT_NE(second->title, bar->title);
}

TEST_F(DesignBuildTest, MissingOptionalPartsAreNull) {
    auto bar = library.build<TopBar>("BareBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->builtCalls, 1);
    EXPECT_EQ(bar->title, nullptr);
    EXPECT_EQ(bar->back, nullptr);
    // bg_mc exists but has no children, so the path fails at its second step. An empty path gives
    // null too, not the bar itself.
    EXPECT_EQ(child<DisplayObject>(*bar, "bg_mc/anything"), nullptr);
    EXPECT_EQ(child<DisplayObject>(*bar, ""), nullptr);
    EXPECT_NE(child<Shape>(*bar, "bg_mc"), nullptr);
}

TEST_F(DesignBuildTest, UnknownSymbolsGiveNull) {
    EXPECT_EQ(library.build("NoSuchSymbol"), nullptr);
    EXPECT_EQ(library.build<TopBar>("NoSuchSymbol"), nullptr);
}

TEST(DesignBuild, UnknownClassLinkageBuildsAPlainObjectAndWarnsOnce) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText("<design>\n<symbol name='card' class='GalleryCard'>\n"
                              "<shape name='bg_mc'/>\n</symbol>\n"
                              "<symbol name='tabs' class='Tabs'>\n<shape name='a'/>\n"
                              "<frame><show name='a'/></frame>\n</symbol>\n</design>",
                              "cards.xml", ".")
                    .ok());
    auto card = library.build("card");
    ASSERT_NE(card, nullptr);
    auto container = std::dynamic_pointer_cast<Container>(card);
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->childByName("bg_mc"), nullptr);
    // Built a second time only to show that the same missing class does not add another warning.
    library.build("card");
    ASSERT_EQ(library.buildWarnings().size(), 1u);
    EXPECT_NE(library.buildWarnings()[0].find("cards.xml:2"), std::string::npos);
    EXPECT_NE(library.buildWarnings()[0].find("GalleryCard"), std::string::npos);
    // A symbol with frames stays a clip without its class.
    EXPECT_NE(library.build<Clip>("tabs"), nullptr);
}

// Dot's factory makes a Shape, which cannot hold the symbol's child, so the object comes back
// without it. Nothing's factory returns null, so a plain container is built in its place and does
// receive the child. The two builds leave two warnings in all.
TEST(DesignBuild, AFactoryThatIsNotAContainerGetsNoPartsButStillBuilds) {
    DesignLibrary library;
    library.registerClass<Shape>("Dot");
    library.registerClass("Nothing", [] { return std::shared_ptr<DisplayObject>(); });
    ASSERT_TRUE(library
                    .loadText("<design><symbol name='dot' class='Dot'><shape name='s'/></symbol>"
                              "<symbol name='nothing' class='Nothing'><shape name='s'/></symbol>"
                              "</design>",
                              "dots.xml", ".")
                    .ok());
    EXPECT_NE(library.build<Shape>("dot"), nullptr);
    auto fallback = library.build<Container>("nothing");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->numChildren(), 1u);
    EXPECT_EQ(library.buildWarnings().size(), 2u);
}

// Three instances are listed but one names a symbol that does not exist, so two children remain.
// The loop symbol contains an instance of itself, and building it can end only because the library
// limits the nesting.
TEST(DesignBuild, InstancesNestAndASymbolHoldingItselfStops) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText("<design>"
                              "<symbol name='row'><shape name='bg'/></symbol>"
                              "<symbol name='list'><instance name='first' symbol='row' y='10'/>"
                              "<instance name='second' symbol='row' y='50' alpha='0.5'/>"
                              "<instance name='gone' symbol='missingRow'/></symbol>"
                              "<symbol name='loop'><instance name='again' symbol='loop'/></symbol>"
                              "</design>",
                              "list.xml", ".")
                    .ok());
    auto list = library.build<Container>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numChildren(), 2u) << "the missing symbol's instance is left out";
    auto second = child<Container>(*list, "second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->y(), 50);
    EXPECT_EQ(second->alpha(), 0.5);
    // The path goes through the instance into the contents of the symbol it was built from.
    EXPECT_NE(child<Shape>(*list, "second/bg"), nullptr);

    auto loop = library.build<Container>("loop");
    ASSERT_NE(loop, nullptr);
    int depth = 0;
    // Walks down the chain of nested copies until a level has no child called again. The test sets
    // an upper bound for the depth rather than an exact number.
    for (auto at = loop; at; at = child<Container>(*at, "again"))
        ++depth;
    EXPECT_LE(depth, 30);
    bool warnedAboutDepth = false;
    for (const auto& warning : library.buildWarnings()) {
        warnedAboutDepth = warnedAboutDepth || warning.find("nest") != std::string::npos;
    }
    EXPECT_TRUE(warnedAboutDepth);
}

// Shapes placed directly in the clip are shared by its frames, and each show element picks one of
// them for its frame. The third frame shows none of them and brings a shape of its own.
TEST(DesignBuild, ClipFramesComeFromData) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText(R"(<design><symbol name="box">
      <clip name="box_mc">
        <shape name="frame_mc" x="1"/>
        <shape name="tick_mc" x="5" y="5"/>
        <frame label="off"><show name="frame_mc"/></frame>
        <frame label="on"><show name="frame_mc"/><show name="tick_mc" y="7" alpha="0.5"/></frame>
        <frame><shape name="extra_mc" x="3"/></frame>
      </clip>
      <clip name="plain_mc"><shape name="a"/><shape/></clip>
    </symbol></design>)",
                              "box.xml", ".")
                    .ok());
    auto box = library.build<Container>("box");
    ASSERT_NE(box, nullptr);
    auto clip = child<Clip>(*box, "box_mc");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->totalFrames(), 3);
    // Frames count from 1, so the label "on" is frame 2.
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->frameOfLabel("on"), 2);
    struct Case {
        int frame;
        std::vector<std::string> shown;
    };
    // Frame 1 comes round again at the end to show that parts of later frames are taken off when
    // the clip goes back.
    const std::vector<Case> cases = {
        {1, {"frame_mc"}}, {2, {"frame_mc", "tick_mc"}}, {3, {"extra_mc"}}, {1, {"frame_mc"}}};
    for (const Case& c : cases) {
        clip->gotoAndStop(c.frame);
        std::vector<std::string> shown;
        for (const auto& object : clip->children())
            shown.push_back(object->name());
        // Comparing vectors checks the order of the children as well as their names.
        EXPECT_EQ(shown, c.shown) << "frame " << c.frame;
    }
    clip->gotoAndStop("on");
    auto tick = child<Shape>(*clip, "tick_mc");
    ASSERT_NE(tick, nullptr);
    // tick_mc was designed at 5, 5 and the frame sets only y and alpha, so x stays 5 while y
    // becomes 7.
    EXPECT_EQ(tick->x(), 5) << "a frame keeps the designed value it does not change";
    EXPECT_EQ(tick->y(), 7);
    EXPECT_EQ(tick->alpha(), 0.5);
    clip->gotoAndStop(1);
    EXPECT_NE(child<Shape>(*clip, "tick_mc"), nullptr) << "parts off the frame are still found";
    // A clip without frames shows all its children in one frame.
    auto plain = child<Clip>(*box, "plain_mc");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->totalFrames(), 1);
    EXPECT_EQ(plain->numChildren(), 2u);
}

// A grid is x, y, width, height of the stretching middle. For the 100 by 50 pill, 20,20,60,10
// leaves 20 on each side, since 20+60+20 is 100 and 20+10+20 is 50, which matches the corner
// radius of 20.
TEST(DesignBuild, NineSliceGridsComeFromData) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText(R"(<design>
      <symbol name="pill" grid="20,20,60,10"><shape name="s"><roundRect width="100" height="50" radius="20" fill="#F15B29"/></shape></symbol>
      <symbol name="screen">
        <instance name="wide_btn" symbol="pill" scaleX="3"/>
        <shape name="panel_mc" grid="10, 10, 80, 30"><rect width="100" height="50" fill="#FFFFFF"/></shape>
      </symbol></design>)",
                              "pill.xml", ".")
                    .ok());
    auto pill = library.build("pill");
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->scale9Grid());
    EXPECT_EQ(*pill->scale9Grid(), (Rect{20, 20, 60, 10}));
    auto screen = library.build("screen");
    auto wide = child<DisplayObject>(*screen, "wide_btn");
    ASSERT_NE(wide, nullptr);
    ASSERT_TRUE(wide->scale9Grid());
    EXPECT_TRUE(wide->usesNineSlice());
    // The grid is set on the symbol, yet the instance has it too. Its width is still the plain 100
    // times 3.
    EXPECT_DOUBLE_EQ(wide->width(), 300);
    auto panel = child<Shape>(*screen, "panel_mc");
    ASSERT_TRUE(panel->scale9Grid());
    EXPECT_EQ(*panel->scale9Grid(), (Rect{10, 10, 80, 30}));
}

// Each attribute gets a value unlike its usual default, so one that was ignored would show up.
TEST(DesignBuild, PlacementTintMaskAndTouchFlagsComeFromData) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText(R"(<design><palette><color name="accent" value="#F15B29"/></palette>
      <symbol name="s">
        <shape name="mask_mc"><rect width="10" height="10" fill="#000000"/></shape>
        <container name="list_mc" x="4" y="-2" scaleX="2" scaleY="0.5" rotation="90" alpha="0.25"
                   visible="false" tint="accent" touchable="false" childrenTouchable="false"
                   mask="mask_mc"/>
        <shape name="lonely" mask="nobody"/>
      </symbol></design>)",
                              "s.xml", ".")
                    .ok());
    auto s = library.build("s");
    auto list = child<Container>(*s, "list_mc");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x(), 4);
    EXPECT_EQ(list->y(), -2);
    EXPECT_EQ(list->scaleX(), 2);
    EXPECT_EQ(list->scaleY(), 0.5);
    EXPECT_EQ(list->rotation(), 90);
    EXPECT_EQ(list->alpha(), 0.25);
    EXPECT_FALSE(list->visible());
    EXPECT_EQ(list->colorTransform(), ColorTransform::tint(0xF15B29));
    EXPECT_FALSE(list->touchable());
    EXPECT_FALSE(list->childrenTouchable());
    // The mask is given by name in the data and has to resolve to the very object built for that
    // sibling.
    EXPECT_EQ(list->mask(), child<DisplayObject>(*s, "mask_mc"));
    // The one warning is for the shape whose mask names no sibling. The symbol is built all the
    // same.
    ASSERT_EQ(library.buildWarnings().size(), 1u);
    EXPECT_NE(library.buildWarnings()[0].find("nobody"), std::string::npos);
}

// With html set, the b tag inside the text element is formatting and not an unknown element, and
// the indentation around the words is not part of the text. CDATA lets the plain field hold a
// literal less-than sign.
TEST(DesignBuild, TextFieldsTakeTheirSettingsAndHtml) {
    DesignLibrary library;
    ASSERT_TRUE(library
                    .loadText(R"(<design><symbol name="s">
      <text name="a_txt" width="300" height="80" multiline="true" wordWrap="true" html="true">
        Hello <b>world</b>
      </text>
      <text name="b_txt" type="input" autoSize="left" selectable="true"><![CDATA[a < b]]></text>
    </symbol></design>)",
                              "t.xml", ".")
                    .ok());
    auto s = library.build("s");
    auto a = child<TextField>(*s, "a_txt");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isHtml());
    EXPECT_EQ(a->text(), "Hello world");
    EXPECT_TRUE(a->multiline());
    EXPECT_TRUE(a->wordWrap());
    EXPECT_EQ(a->boxWidth(), 300);
    auto b = child<TextField>(*s, "b_txt");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "a < b");
    EXPECT_EQ(b->type(), TextFieldType::Input);
    EXPECT_EQ(b->autoSize(), AutoSize::Left);
    EXPECT_TRUE(b->selectable());
}

}  // namespace

// The button sits at 10,10, so its arrow covers 10 to 50 and its hit area 10 to 90 in both
// directions. Point 20,20 lies in both and 85,85 in the hit area alone. The target must be the
// button itself, not the shape under the point.
TEST_F(DesignBuildTest, AButtonFromTheDesignTakesTheTouchItself) {
    auto stage = std::make_shared<Stage>(640, 200);
    auto bar = library.build<TopBar>("TopBar");
    ASSERT_NE(bar, nullptr);
    stage->addChild(bar);
    // Over the up state's drawing, and over the larger hit area only.
    EXPECT_EQ(stage->targetAt(20, 20), bar->back.get());
    EXPECT_EQ(stage->targetAt(85, 85), bar->back.get());
    EXPECT_FALSE(bar->back->childrenTouchable());
}
