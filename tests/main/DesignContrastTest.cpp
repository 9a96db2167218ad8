// Every text of the design held against what it is drawn on, as the renderer draws it: each
// symbol of design/*.xml is built as data, and for each of its texts the symbol is drawn over
// the page's white without any text (the ground: a fill of a parent, a sibling, a button, a
// frame), then the text on it at the alpha of its parts, as the renderer composites each part.
// The pixel where the two differ most is the text's own colour over its ground. WCAG's
// relative-luminance contrast of the two must reach:
//   - 4.5 : 1 for text;
//   - 3 : 1 for large text: at least 24 units, or at least 18.66 units in bold (WCAG's 18 pt
//     and 14 pt bold, the design's unit taken as a CSS pixel: the design is drawn for a screen
//     640 pixels wide);
//   - 3 : 1 for a placeholder or the label of a disabled control.
// Where code gives a part its colour or its off look, the table below does what that code does
// with the code's own values. Texts of a clip's other frames are held to the same rule; a
// button's pressed state or a clip's frame labelled "down", a moment's look, is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/ArthuntRedeem.h"
#include "main/lx/BMDynamicTabs.h"
#include "main/lx/GuestbookWin.h"
#include "main/lx/Home2.h"
#include "main/lx/MapSelectorInputWindow.h"
#include "main/lx/MultilineInput.h"
#include "main/lx/MyTourList.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "main/lx/RegisterSteps.h"
#include "main/lx/Search2.h"
#include "main/lx/ToolkitWidgetClasses.h"
#include "main/lx/TourRequest.h"
#include "main/lx/WorkInfoWin2.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/pixels/PixelData.h"
#include "platform/render/DrawToPixels.h"
#include "ui/ButtonLook.h"
#include "ui/MobileVideoPlayer.h"
#include "ui/calendar/BMDayPointCustom.h"

namespace {

using platform::DisplayObject;
using platform::Matrix;
using platform::Rect;
using platform::TextField;

constexpr double TEXT = 4.5;
constexpr double LARGE_OR_QUIET = 3;
constexpr double LARGE_SIZE = 24;
constexpr double LARGE_BOLD_SIZE = 18.66;
// Pixels per design unit of the drawings: glyph stems wide enough for whole-covered pixels.
constexpr double DRAW_SCALE = 2;

double channel(std::uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isLarge(const platform::text::TextFormat& format) {
    const bool bold = format.bold || format.family.find("Bold") != std::string::npos;
    return format.size >= LARGE_SIZE || (bold && format.size >= LARGE_BOLD_SIZE);
}

std::string hex(std::uint32_t rgb) {
    std::ostringstream out;
    out << "#" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << rgb;
    return out.str();
}

// A text as it sits in its symbol: its path of part names and its placement in the symbol.
struct PlacedText {
    std::shared_ptr<TextField> field;
    std::string path;
    Matrix toRoot;
    // The alphas of the parts above it.
    double alpha;
};

void collect(const std::shared_ptr<DisplayObject>& object, const std::string& path,
             const Matrix& toRoot, double alpha, std::vector<PlacedText>& out) {
    if (!object || !object->visible() || object->alpha() <= 0) return;
    const std::string here = path.empty()
                                 ? object->name()
                                 : path + "/" + (object->name().empty() ? "?" : object->name());
    if (auto field = std::dynamic_pointer_cast<TextField>(object)) {
        out.push_back({field, here, toRoot, alpha});
        return;
    }
    const double inner = alpha * object->alpha();
    if (auto button = std::dynamic_pointer_cast<platform::Button>(object)) {
        if (auto up = button->upState()) collect(up, here, up->matrix().concat(toRoot), inner, out);
        return;
    }
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        for (const auto& child : container->children())
            collect(child, here, child->matrix().concat(toRoot), inner, out);
}

// Every text field under object, shown or not, so that a drawing can leave them all out.
void allTexts(const std::shared_ptr<DisplayObject>& object,
              std::vector<std::shared_ptr<TextField>>& out) {
    if (!object) return;
    if (auto field = std::dynamic_pointer_cast<TextField>(object)) out.push_back(field);
    if (auto button = std::dynamic_pointer_cast<platform::Button>(object)) {
        for (const auto& state : {button->upState(), button->overState(), button->downState()})
            allTexts(state, out);
    }
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        for (const auto& child : container->children())
            allTexts(child, out);
}

Rect boundsInRoot(const PlacedText& text) {
    const Rect local = text.field->getBounds(*text.field);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& corner :
         {platform::Point{local.x, local.y}, platform::Point{local.x + local.width, local.y},
          platform::Point{local.x, local.y + local.height},
          platform::Point{local.x + local.width, local.y + local.height}}) {
        const platform::Point at = text.toRoot.apply(corner);
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    return {left, top, right - left, bottom - top};
}

Matrix regionMatrix(const Rect& region) {
    return Matrix::translation(-region.x, -region.y)
        .concat(Matrix::scaling(DRAW_SCALE, DRAW_SCALE));
}

std::shared_ptr<platform::PixelData> drawRegion(const DisplayObject& root, const Rect& region) {
    const int width = std::max(1, static_cast<int>(std::ceil(region.width * DRAW_SCALE)));
    const int height = std::max(1, static_cast<int>(std::ceil(region.height * DRAW_SCALE)));
    auto pixels =
        platform::PixelData::create(width, height, platform::Transparency::Opaque, 0xFFFFFFFF);
    platform::drawToPixels(*pixels, root, regionMatrix(region));
    return pixels;
}

struct Measure {
    bool inked = false;
    std::uint32_t ink = 0;
    std::uint32_t ground = 0xFFFFFF;
    double ratio = 1;
};

// The text drawn over the symbol without texts: its most different pixel. Drawn on top, a text
// that the design lays under another part (code places such parts apart) still has its say.
// Parts that code shows one at a time at one place, each with its path in the symbol: of each
// set, the one that holds the text is drawn (the first when none does), the others are off.
struct Alternative {
    std::string path;
    std::shared_ptr<DisplayObject> part;
};
using Alternatives = std::vector<std::vector<Alternative>>;

bool holds(const Alternative& alternative, const std::string& textPath) {
    return textPath.size() > alternative.path.size() &&
           textPath.compare(0, alternative.path.size(), alternative.path) == 0 &&
           textPath[alternative.path.size()] == '/';
}

void showOneOf(const Alternatives& alternatives, const std::string& textPath) {
    for (const auto& set : alternatives) {
        const auto holder = std::find_if(set.begin(), set.end(),
                                         [&](const auto& one) { return holds(one, textPath); });
        for (const auto& one : set)
            one.part->setVisible(holder == set.end() ? &one == &set.front() : &one == &*holder);
    }
}

void showAll(const Alternatives& alternatives) {
    for (const auto& set : alternatives)
        for (const auto& one : set)
            one.part->setVisible(true);
}

Measure measure(const DisplayObject& root, const PlacedText& text,
                const std::vector<std::shared_ptr<TextField>>& texts,
                const Alternatives& alternatives) {
    const Rect region = boundsInRoot(text);
    showOneOf(alternatives, text.path);
    std::vector<bool> shown;
    for (const auto& field : texts) {
        shown.push_back(field->visible());
        field->setVisible(false);
    }
    auto ground = drawRegion(root, region);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i]->setVisible(shown[i]);
    auto with = ground->clone();
    platform::ColorTransform alpha;
    alpha.alphaMultiplier = text.alpha;
    platform::drawToPixels(*with, *text.field, text.toRoot.concat(regionMatrix(region)), &alpha);
    showAll(alternatives);

    Measure best;
    int farthest = 0;
    for (int y = 0; y < with->height(); ++y) {
        for (int x = 0; x < with->width(); ++x) {
            const std::uint32_t a = with->getPixel(x, y) & 0xFFFFFF;
            const std::uint32_t b = ground->getPixel(x, y) & 0xFFFFFF;
            int distance = 0;
            for (int shift : {0, 8, 16})
                distance = std::max(distance, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                       static_cast<int>((b >> shift) & 0xFF)));
            if (distance > farthest) {
                farthest = distance;
                best = {true, a, b, contrast(a, b)};
            }
        }
    }
    return best;
}

// A text with nothing in it in the design is filled by code: a sample stands in for it.
void giveSample(TextField& field) {
    if (field.text().find_first_not_of(" \t\r\n") == std::string::npos)
        field.setText("Sample Hg 0");
}

// The drawn text of an input ("fake_txt", "input_txt") shows its placeholder at rest; typed
// text takes the ink that code gives it.
bool isInputText(const std::string& path) {
    for (const char* name : {"fake_txt", "input_txt"}) {
        const std::string tail = std::string("/") + name;
        if (path == name || (path.size() > tail.size() &&
                             path.compare(path.size() - tail.size(), tail.size(), tail) == 0))
            return true;
    }
    return false;
}

struct Fault {
    std::string where;
    Measure found;
    double needed;
};

std::string describe(const Fault& fault) {
    std::ostringstream out;
    out << fault.where << ": " << hex(fault.found.ink) << " on " << hex(fault.found.ground)
        << " at " << std::fixed << std::setprecision(2) << fault.found.ratio << " : 1, needs "
        << fault.needed << " : 1";
    return out.str();
}

// The alphas of the parts between root and part (root's own counts when part is inside it).
double alphaAbove(const DisplayObject& root, const DisplayObject& part) {
    if (&part == &root) return 1;
    double alpha = 1;
    for (const DisplayObject* at = part.parent(); at && at != &root; at = at->parent())
        alpha *= at->alpha();
    return alpha * root.alpha();
}

// Checks the texts under part (the whole symbol when part is root), each held to quiet's ratio
// when given, else to the text rule.
void check(const std::string& symbol, const std::shared_ptr<DisplayObject>& root,
           const std::shared_ptr<DisplayObject>& part, const std::string& partPath,
           const Matrix& partToRoot, std::optional<double> quiet, std::vector<Fault>& faults,
           const Alternatives& alternatives = {}) {
    std::vector<PlacedText> placed;
    const std::size_t slash = partPath.rfind('/');
    const std::string above = slash == std::string::npos ? "" : partPath.substr(0, slash);
    collect(part, above, partToRoot, alphaAbove(*root, *part), placed);
    std::vector<std::shared_ptr<TextField>> texts;
    allTexts(root, texts);
    for (const auto& text : placed) {
        giveSample(*text.field);
        const Measure found = measure(*root, text, texts, alternatives);
        const double needed = quiet.value_or(
            isLarge(text.field->defaultTextFormat()) || isInputText(text.path) ? LARGE_OR_QUIET
                                                                               : TEXT);
        // A text that leaves no mark at all is white on white: as faulty as a faint one.
        if (!found.inked || found.ratio < needed)
            faults.push_back({symbol + " " + text.path, found, needed});
    }
}

Matrix matrixTo(const DisplayObject& root, const DisplayObject& part) {
    Matrix m;
    for (const DisplayObject* at = &part; at && at != &root; at = at->parent())
        m = m.concat(at->matrix());
    return m;
}

// A clip's frame of this label is its pressed look: a moment's look, as a button's down state.
const std::string PRESSED_FRAME = "down";

// The shell's symbols hold every page at one place; each page is checked on its own.
const std::set<std::string> SHELLS = {"Main", "MainLX", "IndexLX"};

// The design's screen, in design units.
constexpr double SCREEN_WIDTH = 640;
constexpr double SCREEN_HEIGHT = 1136;

// The classes that lay their parts out before they show, and so build their symbols here: a
// window's body reaches down to its button as on screen (the design draws it shut), the video
// overlay paints its own dark backdrop, and the holder of the art hunt's windows hides them all
// until code shows one.
void registerLayingOut(platform::DesignLibrary& library) {
    library.registerClass<WorkInfoWin2>("WorkInfoWin2");
    library.registerClass<ArthuntMultiwindows>("ArthuntMultiwindows");
    library.registerClass<MobileVideoPlayer>("MobileVideoPlayer");
}

// A symbol as the screen shows it: laid out at the screen's size by its class, and shown. A
// holder of windows shows none until code picks one (each window is checked as its own symbol).
std::shared_ptr<DisplayObject> buildShown(platform::DesignLibrary& library,
                                          const std::string& name) {
    auto root = library.build(name);
    if (auto window = std::dynamic_pointer_cast<WorkInfoWin2>(root)) {
        window->init(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_HEIGHT, 1);
        window->setVisible(true);
    }
    if (auto video = std::dynamic_pointer_cast<MobileVideoPlayer>(root)) {
        video->resizeMe(SCREEN_WIDTH, SCREEN_HEIGHT, 1);
        video->setVisible(true);
    }
    return root;
}

platform::DesignLibrary& designs() {
    static platform::DesignLibrary* library = [] {
        auto* loaded = new platform::DesignLibrary;
        registerLayingOut(*loaded);
        loaded->loadFolder(std::string(EASELRY_SOURCE_DIR) + "/design");
        return loaded;
    }();
    return *library;
}

// Every frame of every clip under object, so that each frame's texts get their turn.
void clipsOf(const std::shared_ptr<DisplayObject>& object,
             std::vector<std::shared_ptr<platform::Clip>>& out) {
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(object))
        if (clip->totalFrames() > 1) out.push_back(clip);
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        for (const auto& child : container->children())
            clipsOf(child, out);
}

// The windows of the map editor take turns; the exhibits window shows its footer for the map
// being built or, when the map is only looked at, the one with CLOSE.
const std::map<std::string, std::vector<std::vector<std::string>>> ONE_AT_A_TIME = {
    {"MapSelector",
     {{"select_win", "exhibits_win", "confirm_win", "create_win"},
      {"exhibits_win/footer_mc", "exhibits_win/footer2_mc"}}},
    {"mapSelectorExhibitsWindow", {{"footer_mc", "footer2_mc"}}},
    // The question view's button and its busy look, for Next and for Finish.
    {"purchaseQuizzes", {{"next_btn", "next_mc", "finish_btn", "finish_mc"}}},
    // The log-in, sign-up and reset forms take turns: their parts at one place.
    {"RegisterSteps", {{"passcode_mc", "rpasscode_mc", "recover_btn"}}},
};

Alternatives alternativesOf(const std::string& name, const DisplayObject& root) {
    Alternatives found;
    const auto entry = ONE_AT_A_TIME.find(name);
    if (entry == ONE_AT_A_TIME.end()) return found;
    for (const auto& names : entry->second) {
        found.emplace_back();
        for (const auto& path : names) {
            auto part = platform::findChild(root, path);
            EXPECT_NE(part, nullptr) << name << " " << path;
            if (part) found.back().push_back({path, part});
        }
    }
    return found;
}

void checkSymbol(platform::DesignLibrary& library, const std::string& name,
                 std::vector<Fault>& faults) {
    auto root = buildShown(library, name);
    if (!root) return;
    if (SHELLS.count(name)) return;
    const Alternatives alternatives = alternativesOf(name, *root);
    check(name, root, root, "", Matrix{}, std::nullopt, faults, alternatives);
    std::vector<std::shared_ptr<platform::Clip>> clips;
    clipsOf(root, clips);
    for (const auto& clip : clips) {
        const int first = clip->currentFrame();
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            if (frame == first || frame == clip->frameOfLabel(PRESSED_FRAME)) continue;
            clip->gotoAndStop(frame);
            check(name + " (frame " + std::to_string(frame) + ")", root, clip, clip->name(),
                  matrixTo(*root, *clip), std::nullopt, faults, alternatives);
        }
        clip->gotoAndStop(first);
    }
}

// Parts whose look code sets: the symbol, the part, what the code does to it, and the ratio its
// texts need then (none: the text rule).
struct CodeLook {
    const char* name;
    const char* symbol;
    const char* part;
    std::function<void(DisplayObject&)> apply;
    std::optional<double> needed;
};

std::function<void(DisplayObject&)> colour(std::uint32_t rgb) {
    return [rgb](DisplayObject& part) {
        auto& field = dynamic_cast<TextField&>(part);
        auto format = field.defaultTextFormat();
        format.color = rgb;
        field.setDefaultTextFormat(format);
    };
}

std::function<void(DisplayObject&)> off(double alpha) {
    return [alpha](DisplayObject& part) { ButtonLook::show(part, false, alpha); };
}

// As look, and code shows or hides another part of the symbol with it (a tab's chosen fill, a
// tile's dark layer).
std::function<void(DisplayObject&)> showing(std::function<void(DisplayObject&)> look,
                                           const char* other, bool shown) {
    return [look, other, shown](DisplayObject& part) {
        if (look) look(part);
        DisplayObject* root = &part;
        while (root->parent())
            root = root->parent();
        if (auto found = platform::findChild(*root, other)) found->setVisible(shown);
    };
}

const std::vector<CodeLook>& codeLooks() {
    static const std::vector<CodeLook> looks = {
        {"AccountFieldPlaceholder", "accountFieldHolder", "fake_txt",
         colour(RegisterSteps::PLACEHOLDER_COLOR), LARGE_OR_QUIET},
        {"MapNamePlaceholder", "mapSelectorCreateWindow", "input_mc/input_txt",
         colour(MapSelectorInputWindow::PLACEHOLDER_COLOR), LARGE_OR_QUIET},
        {"TourFieldPlaceholder", "tourFieldHolder", "input_txt", colour(TourRequest::DEFAULT_COLOR),
         LARGE_OR_QUIET},
        {"RedeemPlaceholder", "ArthuntRedeem", "pt0_mc/input_txt",
         colour(ArthuntRedeem::EMPTY_COLOR), LARGE_OR_QUIET},
        {"MessagePlaceholder", "multilineInput", "input_mc/input_txt",
         colour(MultilineInput::PLACEHOLDER_COLOR), LARGE_OR_QUIET},
        {"MessageSendOff", "multilineInput", "submit_btn", off(MultilineInput::DISABLED_ALPHA),
         LARGE_OR_QUIET},
        {"SearchPlaceholder", "Search2", "form_mc/input_txt", colour(Search2::PLACEHOLDER_COLOR),
         LARGE_OR_QUIET},
        {"SearchButtonOff", "Search2", "search2_btn", off(Search2::DISABLED_ALPHA), LARGE_OR_QUIET},
        {"MyTourMapButton", "MyTourList", "header_mc/view_btn", off(MyTourList::VIEW_ALPHA),
         LARGE_OR_QUIET},
        {"GuestbookSignOff", "GuestbookWin", "submit_btn", off(GuestbookWin::DISABLED_ALPHA),
         LARGE_OR_QUIET},
        // A tab bar tints its labels (the tint stands for the label's colour here) and shows
        // the chosen tab's fill.
        {"HomeTabChosen", "pillTabLeftPoint", "label_mc/txt",
         showing(colour(Home2::SELECTED_LABEL), "tab_mc", true), std::nullopt},
        {"HomeTabOther", "pillTabLeftPoint", "label_mc/txt",
         showing(colour(Home2::LABEL), "tab_mc", false), std::nullopt},
        {"AreaTabChosen", "areaTabCenterPoint", "label_mc/txt",
         showing(colour(ObjectsListWithTabs::SELECTED_LABEL), "tab_mc", true), std::nullopt},
        {"AreaTabOther", "areaTabCenterPoint", "label_mc/txt",
         showing(colour(ObjectsListWithTabs::LABEL), "tab_mc", false), std::nullopt},
        {"HomeArtHuntOff", "Home2", "panel_mc/btn7",
         [](DisplayObject& part) { part.setAlpha(Home2::GAME_OFF_ALPHA); }, LARGE_OR_QUIET},
        // A gallery tile without a record shows its empty mark on the bare tile.
        {"GalleryTileEmpty", "ghomeTile", "nodata_mc", showing(nullptr, "black_mc", false),
         std::nullopt},
        // Every day of a month other than today's.
        {"CalendarOtherMonthDay", "bmDayPointCustom", "txt",
         showing(colour(BMDayPointCustom{}._OTHER_DAY_COL), "marker_mc", false), std::nullopt},
    };
    return looks;
}

class CodeLookContrast : public testing::TestWithParam<CodeLook> {};

TEST_P(CodeLookContrast, KeepsItsRatio) {
    const CodeLook& look = GetParam();
    auto root = designs().build(look.symbol);
    ASSERT_NE(root, nullptr) << look.symbol;
    auto part = platform::findChild(*root, look.part);
    ASSERT_NE(part, nullptr) << look.symbol << " " << look.part;
    look.apply(*part);
    std::vector<Fault> faults;
    check(look.symbol, root, part, look.part, matrixTo(*root, *part), look.needed, faults);
    for (const auto& fault : faults)
        ADD_FAILURE() << describe(fault);
}

INSTANTIATE_TEST_SUITE_P(Parts, CodeLookContrast, testing::ValuesIn(codeLooks()),
                         [](const auto& info) { return std::string(info.param.name); });

// Home's tab bar turned off while its first list loads, built and switched off by its own
// code: every label, the chosen one on its highlight too, reads as a disabled control's label.
TEST(DesignContrast, AnOffTabBarKeepsItsLabelsReadable) {
    auto& library = platform::DesignLibrary::instance();
    ToolkitWidgetClasses::registerAll(library);
    library.loadFolder(std::string(EASELRY_SOURCE_DIR) + "/design");
    auto bar = library.build<BMDynamicTabs>("listTabs");
    ASSERT_NE(bar, nullptr);
    bar->setItemsClasses("pillTabLeftPoint", "pillTabCenterPoint", "pillTabRightPoint");
    bar->initTabs({"Now", "Soon", "Past"});
    bar->setTintColor(Home2::SELECTED_LABEL);
    bar->setUntintColor(Home2::LABEL);
    bar->setEnable(false);
    auto root = std::make_shared<platform::Container>();
    root->addChild(bar);
    ASSERT_EQ(bar->tabCount(), 3u);
    std::vector<Fault> faults;
    for (int index = 0; index < 3; ++index) {
        auto field = platform::findChild(*bar->getLabelMovie(index), "txt");
        ASSERT_NE(field, nullptr);
        // The label's tint stands for its colour, as in the table above.
        colour(index == bar->id() ? Home2::SELECTED_LABEL : Home2::LABEL)(*field);
        check("offTabs", root, field, "tab" + std::to_string(index) + "/txt",
              matrixTo(*root, *field), LARGE_OR_QUIET, faults);
    }
    for (const auto& fault : faults)
        ADD_FAILURE() << describe(fault);
}

// Every text of every symbol, each against what is drawn behind it.
TEST(DesignContrast, EveryTextKeepsItsRatioAgainstItsGround) {
    std::vector<Fault> faults;
    for (const auto& name : designs().symbolNames())
        checkSymbol(designs(), name, faults);
    for (const auto& fault : faults)
        ADD_FAILURE() << describe(fault);
}

// The measure itself, on fixtures whose ratios are known: black on white is 21 : 1, the
// accent on white 3.35 : 1, and white over the accent in a part at alpha 0.7 1.86 : 1 (each
// part of it composited at that alpha: the label over the faded fill).
TEST(DesignContrast, MeasuresKnownPairs) {
    EXPECT_NEAR(contrast(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(contrast(0xF15B29, 0xFFFFFF), 3.35, 0.01);
    platform::DesignLibrary library;
    library.loadText(R"(<design>
      <formats><format name="f" family="LetoSans Bold" size="30" color="#FFFFFF"/></formats>
      <symbol name="Pill">
        <container name="btn_mc" alpha="0.7">
          <shape><rect width="300" height="60" fill="#F15B29"/></shape>
          <text name="txt" format="f" x="10" y="10" width="280" height="40">SEND</text>
        </container>
      </symbol></design>)",
                     "pill.xml", std::string(EASELRY_SOURCE_DIR) + "/design");
    auto root = library.build("Pill");
    ASSERT_NE(root, nullptr);
    std::vector<Fault> faults;
    check("Pill", root, root, "", Matrix{}, std::nullopt, faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].where, "Pill btn_mc/txt");
    EXPECT_NEAR(faults[0].found.ratio, 1.86, 0.05);
    EXPECT_EQ(faults[0].needed, LARGE_OR_QUIET);
}

// A window's body is drawn shut in the design (a short middle piece over the dark shade) and
// stretched down to its button by the window's class: the accent line in the window reads
// against the body's white (3.35 : 1), not the shade (1.18 : 1).
TEST(DesignContrast, MeasuresAWindowAsItsClassLaysItOut) {
    platform::DesignLibrary library;
    registerLayingOut(library);
    library.loadText(R"(<design>
      <formats><format name="f" family="LetoSans Bold" size="16" color="#F15B29"/></formats>
      <symbol name="Win" class="WorkInfoWin2">
        <shape name="dim_mc"><rect width="640" height="1136" fill="#000000" alpha="0.4"/></shape>
        <shape name="top" x="40"><rect width="560" height="48" fill="#FFFFFF"/></shape>
        <shape name="middle" x="40" y="48"><rect width="560" height="10" fill="#FFFFFF"/></shape>
        <shape name="bottom" x="40" y="900"><rect width="560" height="48" fill="#FFFFFF"/></shape>
        <text name="info_txt" format="f" x="80" y="200" width="480" height="30">Found</text>
        <button name="btn_btn" x="100" y="800">
          <up><shape><rect width="440" height="80" fill="#1E1E20"/></shape></up>
        </button>
      </symbol></design>)",
                     "win.xml", std::string(EASELRY_SOURCE_DIR) + "/design");
    auto root = buildShown(library, "Win");
    ASSERT_NE(root, nullptr);
    std::vector<Fault> faults;
    check("Win", root, root, "", Matrix{}, std::nullopt, faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(hex(faults[0].found.ground), "#FFFFFF");
    EXPECT_NEAR(faults[0].found.ratio, 3.35, 0.01);
}

// Two panes at one place that code shows one at a time: the white label of the accent pane
// reads against the accent (3.35 : 1), not against the white pane drawn over it (no mark).
TEST(DesignContrast, MeasuresAPaneWithoutThePaneThatTakesItsTurn) {
    platform::DesignLibrary library;
    library.loadText(R"(<design>
      <formats><format name="f" family="LetoSans Bold" size="16" color="#FFFFFF"/></formats>
      <symbol name="Panes">
        <container name="a_mc">
          <shape><rect width="300" height="60" fill="#F15B29"/></shape>
          <text name="txt" format="f" x="10" y="10" width="280" height="40">DONE</text>
        </container>
        <container name="b_mc">
          <shape><rect width="300" height="60" fill="#FFFFFF"/></shape>
        </container>
      </symbol></design>)",
                     "panes.xml", std::string(EASELRY_SOURCE_DIR) + "/design");
    auto root = library.build("Panes");
    ASSERT_NE(root, nullptr);
    const Alternatives alternatives = {{{"a_mc", platform::findChild(*root, "a_mc")},
                                        {"b_mc", platform::findChild(*root, "b_mc")}}};
    std::vector<Fault> faults;
    check("Panes", root, root, "", Matrix{}, std::nullopt, faults, alternatives);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].found.inked);
    EXPECT_EQ(hex(faults[0].found.ground), "#F15B29");
    EXPECT_NEAR(faults[0].found.ratio, 3.35, 0.01);
}

// A row's pressed frame is a moment's look, as a button's down state: its pale label is not
// held to the rule there, while the same frame under another label is.
TEST(DesignContrast, LeavesAPressedFrameOut) {
    const auto row = [](const std::string& name, const std::string& label, int y) {
        return R"(<clip name=")" + name + R"(" y=")" + std::to_string(y) + R"(">
          <shape name="up_mc"><rect width="300" height="60" fill="#1E1E20"/></shape>
          <shape name="down_mc"><rect width="300" height="60" fill="#F4F4F4"/></shape>
          <text name="txt" format="f" x="10" y="10" width="280" height="40">ROW</text>
          <frame><show name="up_mc"/><show name="txt"/></frame>
          <frame label=")" +
               label + R"("><show name="down_mc"/><show name="txt"/></frame></clip>)";
    };
    platform::DesignLibrary library;
    library.loadText(R"(<design>
      <formats><format name="f" family="LetoSans" size="16" color="#FFFFFF"/></formats>
      <symbol name="Rows">)" +
                         row("pressed_mc", PRESSED_FRAME, 0) + row("held_mc", "held", 100) +
                         "</symbol></design>",
                     "rows.xml", std::string(EASELRY_SOURCE_DIR) + "/design");
    std::vector<Fault> faults;
    checkSymbol(library, "Rows", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].where, "Rows (frame 2) held_mc/txt");
}

}  // namespace
