// The toolkit's design file: every symbol builds as its class, with the parts its class reads.
#include <gtest/gtest.h>

#include <functional>

#include "main/ImageViewer.h"
#include "main/lx/Image.h"
#include "main/lx/ImageTitle.h"
#include "main/lx/ImageTitleMulti.h"
#include "main/lx/TinyAvatar.h"
#include "main/lx/ToolkitBaseClasses.h"
#include "platform/design/DesignChild.h"
#include "tests/main/ToolkitTestSupport.h"
#include "ui/BMRadioButton.h"
#include "ui/BMSimpleButton.h"
#include "ui/MobileVideoPlayer.h"
#include "ui/RoundDottedPreloader.h"

namespace {

// One row of the symbol table: the symbol to build, a test of the built object's class and the
// parts that must be found in it. A part may be a path, as "info_mc/title_txt" for a text inside a
// nested clip.
struct SymbolCase {
    const char* symbol;
    std::function<bool(const std::shared_ptr<platform::DisplayObject>&)> isItsClass;
    std::vector<const char*> parts;
};

// Makes the class test for a row. The dynamic cast also accepts classes derived from T, so a row
// proves that the object can be used as T, not that T is its exact class. A null object gives
// false.
template <typename T>
std::function<bool(const std::shared_ptr<platform::DisplayObject>&)> is() {
    return [](const std::shared_ptr<platform::DisplayObject>& object) {
        return std::dynamic_pointer_cast<T>(object) != nullptr;
    };
}

// GoogleTest finds this function through the namespace of SymbolCase and uses it to print a
// failing parameter by its symbol. It has to stay in the same namespace as the struct, or the
// lookup misses it.
void PrintTo(const SymbolCase& symbol, std::ostream* out) {
    *out << symbol.symbol;
}

class ToolkitDesignTest : public toolkittest::ToolkitFixture,
                          public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(ToolkitDesignTest, BuildsAsItsClassWithItsParts) {
    auto built = platform::DesignLibrary::instance().build(GetParam().symbol);
    // A fatal check, since the part lookups below dereference the built object.
    ASSERT_TRUE(built);
    EXPECT_TRUE(GetParam().isItsClass(built));
    for (const char* part : GetParam().parts)
        EXPECT_TRUE(platform::findChild(*built, part)) << GetParam().symbol << " lacks " << part;
}

// The symbol also becomes the suffix of the test's name. A new row therefore needs a symbol of its
// own, made of letters and digits, or GoogleTest refuses the name. The parts listed are the ones
// looked up by name, so renaming one in the design file shows up here as a lacking part.
INSTANTIATE_TEST_SUITE_P(
    Symbols, ToolkitDesignTest,
    ::testing::Values(
        SymbolCase{"scrollMovie", is<platform::Container>(), {"thumb_mc"}},
        SymbolCase{"Image",
                   is<Image>(),
                   {"bg_mc", "img_mc", "spin_mc", "status_mc", "shadow_mc", "over_mc", "info_mc",
                    "info_mc/title_txt"}},
        SymbolCase{"TinyAvatar", is<TinyAvatar>(), {"bg_mc", "img_mc", "spin_mc", "label_mc"}},
        SymbolCase{"ImageTitle",
                   is<ImageTitle>(),
                   {"bg_mc", "img_mc", "spin_mc", "title_txt", "noImage_mc", "tbg_mc"}},
        SymbolCase{"ImageTitleMulti",
                   is<ImageTitleMulti>(),
                   {"bg_mc", "img_mc", "title_txt", "empty_mc", "left_mc", "right_mc", "status_mc",
                    "spin_mc", "distance_mc/txt", "closing_mc/txt", "closing_mc/bg_mc"}},
        SymbolCase{"ImageViewer",
                   is<ImageViewer>(),
                   {"preloader_mc", "close_btn", "bubble_mc", "error_mc"}},
        SymbolCase{"MobileVideoPlayer", is<MobileVideoPlayer>(), {"title_mc", "close_btn"}},
        SymbolCase{"RoundDottedPreloader",
                   is<RoundDottedPreloader>(),
                   {"label_mc", "label_mc/mc", "label_mc/txt"}},
        SymbolCase{"BMRadioButton", is<BMRadioButton>(), {"label_txt", "hit_mc"}}),
    [](const auto& info) { return std::string(info.param.symbol); });

TEST(ToolkitDesignFileTest, LoadsWithoutErrorsOnItsOwn) {
    // A library of its own with no classes registered: the file has to load without errors or
    // warnings even before any class is bound.
    platform::DesignLibrary library;
    auto report = library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit.xml");
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
}

TEST(ToolkitDesignFileTest, DesignButtonsBindToTheSimpleButtonByClass) {
    // A separate library keeps the shared one free of the "panel" symbol and lets the warning
    // count at the end cover this one build.
    platform::DesignLibrary library;
    ToolkitBaseClasses::registerAll(library);
    const auto report = library.loadText(R"(<design>
      <symbol name="panel">
        <button name="go_btn" class="BMSimpleButton">
          <up><shape><rect width="80" height="40" fill="#F15B29"/></shape></up>
        </button>
        <button name="odd_btn" class="BMSprite">
          <up><shape><rect width="80" height="40" fill="#F15B29"/></shape></up>
        </button>
        <button name="plain_btn">
          <up><shape><rect width="80" height="40" fill="#F15B29"/></shape></up>
        </button>
      </symbol>
    </design>)",
                                         "panel.xml", EASELRY_SOURCE_DIR);
    ASSERT_TRUE(report.ok()) << report.errors.front();
    // The wrong class of odd_btn is not noticed at loading; its warning comes from build() and is
    // counted below.
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    auto panel = library.build("panel");
    ASSERT_TRUE(panel);
    auto go = platform::child<BMSimpleButton>(*panel, "go_btn");
    ASSERT_TRUE(go);
    go->setData(7);
    // The value goes in as an int and must be read back as exactly that type, since any_cast
    // throws on another one.
    EXPECT_EQ(std::any_cast<int>(go->data()), 7);
    // A class that is no button still gives a working plain button, with a warning.
    EXPECT_TRUE(platform::child<platform::Button>(*panel, "odd_btn"));
    // A button that names no class stays a plain one and adds no warning, so the single warning
    // belongs to odd_btn.
    EXPECT_FALSE(platform::child<BMSimpleButton>(*panel, "plain_btn"));
    EXPECT_EQ(library.buildWarnings().size(), 1u);
}

TEST(ToolkitDesignFileTest, APageFindsItsIndicatorThumbInTheLibrary) {
    // Page is constructed directly and not built from a symbol, so the design must be in the
    // shared library before its constructor runs for scroll_mc to have its thumb.
    toolkittest::loadToolkitDesign();
    struct Page : ScrollableMovie {};
    Page page;
    EXPECT_TRUE(platform::findChild(*page.scroll_mc, "thumb_mc"));
    EXPECT_FALSE(page.scroll_mc->touchable());
    page.init(640, 1136, 1136, 1);
    // With a page of 640 by 1136 the indicator is 6 shorter than the page (1136 - 6 = 1130) and
    // its right edge stops 3 before the page's (640 - 3 = 637).
    EXPECT_DOUBLE_EQ(page.scroll_mc->height(), 1130);
    EXPECT_DOUBLE_EQ(page.scroll_mc->x() + page.scroll_mc->width(), 637);
}

}  // namespace
