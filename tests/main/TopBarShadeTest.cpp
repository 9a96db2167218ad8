/*
 * Measures on rendered pixels whether the bar's title and two of its buttons stay readable over
 * generated pictures, and checks on which pages the bar reports its shade. The contrast test puts
 * a picture under the bar, keeps one frame with all the parts showing, then renders again with one
 * part hidden at a time. Pixels that differ between the two frames belong to that part, and their
 * contrast is worked out from the colours on the screen. The second test goes from page to page
 * and reads the shade's state after each move has settled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/TopLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

// The top bar over a picture: the title and the buttons keep 4.5 : 1 against what lies behind
// them, whatever the picture, the palest included.
namespace {

using shelltest::ShellFixture;

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear before weighting, because the stored values follow a curve. Bits above the low 24 are
// ignored.
double luminance(std::uint32_t rgb) {
    auto channel = [](std::uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Band {
    int top, height;
    std::uint32_t rgb;
};

struct PictureCase {
    const char* name;
    std::uint32_t rgb;
    // A band across the picture, such as a dark ceiling rail through the title line.
    std::vector<Band> bands;
};

// With the rail, one part can have two backgrounds behind it. The band {40, 8} covers rows 40 to
// 47, inside the 96 rows that frame() reads.
const PictureCase kPictures[] = {
    {"White", 0xFFFFFF, {}},   {"PaleGrey", 0xD9D9D9, {}},
    {"PaleSky", 0xDCEBF5, {}}, {"WhiteWithADarkRail", 0xFFFFFF, {{40, 8, 0x333333}}},
    {"Black", 0x000000, {}},
};

class TopBarShade : public ShellFixture, public ::testing::WithParamInterface<PictureCase> {
protected:
    // Advances one step and copies the top 640 x 96 pixels row by row, so index i is x = i % 640,
    // y = i / 640. The top byte is masked off so that frames compare by colour alone.
    std::vector<std::uint32_t> frame() {
        host.advance(16);
        const auto& drawn = host.frame();
        std::vector<std::uint32_t> pixels;
        pixels.reserve(640 * 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(drawn.pixel(x, y) & 0xFFFFFF);
        return pixels;
    }
};

TEST_P(TopBarShade, TitleAndButtonsKeepTheirContrastOverThePicture) {
    startToHome();
    settle();
    controller().goExhibitInfo(std::string(shelltest::kServer) + "/exhibits/1/");
    settle();
    TopLX& bar = *controller().topBar();
    ASSERT_TRUE(bar.backgroundHidden());
    EXPECT_TRUE(bar.shadeShown());

    // The picture right under the bar, over the whole screen.
    auto picture = std::make_shared<platform::Shape>();
    picture->beginFill(GetParam().rgb);
    picture->drawRect(0, 0, 640, 1136);
    picture->endFill();
    for (const Band& band : GetParam().bands) {
        picture->beginFill(band.rgb);
        picture->drawRect(0, band.top, 640, band.height);
        picture->endFill();
    }
    auto* holder = dynamic_cast<platform::Container*>(bar.parent());
    ASSERT_NE(holder, nullptr);
    // Taking the bar's own index moves the bar up one place, so the picture is drawn just beneath
    // it.
    holder->addChildAt(picture, static_cast<std::size_t>(holder->getChildIndex(bar)));

    const std::vector<std::uint32_t> drawn = frame();
    struct Part {
        const char* name;
        std::shared_ptr<platform::DisplayObject> object;
    };
    const Part parts[] = {{"title_mc", platform::findChild(bar, "title_mc")},
                          {"back_btn", platform::findChild(bar, "back_btn")},
                          {"question_btn", platform::findChild(bar, "question_btn")}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(part.object);
        ASSERT_TRUE(part.object->visible());
        // What lies behind the part: the same frame without it.
        part.object->setVisible(false);
        const std::vector<std::uint32_t> behind = frame();
        // Shown again before the next pass, so that each comparison with the first frame differs
        // by one part.
        part.object->setVisible(true);

        // The part's own pixels, and the one that differs most from what lies behind: its ink.
        std::vector<std::size_t> ink;
        std::size_t core = 0;
        // Starts below zero so that the first changed pixel is taken even if its luminance equals
        // the one behind it.
        double coreDifference = -1;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == behind[i]) continue;
            ink.push_back(i);
            const double difference = std::abs(luminance(drawn[i]) - luminance(behind[i]));
            if (difference > coreDifference) {
                coreDifference = difference;
                core = i;
            }
        }
        // Without this check a part that draws nothing would pass, since the worst ratio would
        // stay at 21.
        ASSERT_GT(ink.size(), 50u) << "the part is drawn";
        double worst = 21;
        // The core's colour is compared, not each pixel's own, because blended edge pixels are
        // close to their background by nature.
        for (std::size_t i : ink)
            worst = std::min(worst, contrast(drawn[core], behind[i]));
        EXPECT_GE(worst, 4.5) << "ink " << std::hex << drawn[core];
    }
    holder->removeChild(*picture);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TopBarShade, ::testing::ValuesIn(kPictures),
                         testsupport::CaseName());

class TopBarShadeLooks : public ShellFixture {};

// Pages without and with the shade alternate, so the flag has to be both set and cleared on the
// way.
TEST_F(TopBarShadeLooks, TheShadeShowsOnlyWhileTheBarHasNoBackground) {
    startToHome();
    settle();
    TopLX& bar = *controller().topBar();
    EXPECT_FALSE(bar.shadeShown()) << "Home";
    controller().goEventInfo(std::string(shelltest::kServer) + "/events/1/");
    settle();
    EXPECT_TRUE(bar.shadeShown()) << "an event";
    // The shade reaches below the bar; a press there is the page's.
    int barPresses = 0;
    bar.addEventListener(platform::PointerEvent::DOWN, [&](platform::Event&) { ++barPresses; });
    host.click(320, 140);
    EXPECT_EQ(barPresses, 0);
    controller().goGalleries();
    settle();
    EXPECT_FALSE(bar.shadeShown()) << "a plain page";
    controller().goAbout();
    settle();
    EXPECT_TRUE(bar.shadeShown()) << "about";
}

}  // namespace
