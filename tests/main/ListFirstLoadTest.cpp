// A list's first load, while the server holds the answer: the centre spinner is up, playing and
// drawn on the page (not hidden, see-through or under the list), and it goes with the answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "main/lx/Home2.h"
#include "main/lx/MyInquiriesList.h"
#include "main/lx/MyTourList.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "main/lx/Profile.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/net/FakeHttpResponse.h"
#include "tests/main/TourPagesFixture.h"

namespace {

// Registered without a query, although the sections below ask for it with ?page= added; the
// transport is expected to match the two.
constexpr const char* kUrl = "http://t.test/list/";
constexpr const char* kPage = R"({"data":[{"id":1,"title":"Light and Matter"}]})";

// The opener takes the base fixture because FirstLoad, which it really gets, is declared only
// after this struct.
struct FirstLoadCase {
    const char* name;
    // Builds the page from the design and starts its first load of kUrl.
    std::function<std::shared_ptr<ObjectsList>(tourpages::TourPages&)> open;
};

class FirstLoad : public tourpages::TourPages,
                  public ::testing::WithParamInterface<FirstLoadCase> {
public:
    template <typename T>
    std::shared_ptr<T> built(const char* symbol) {
        // Public, as are the section builders below, because the case lambdas call them from
        // outside the class.
        return page<T>(symbol);
    }
    platform::XmlNode listSection(const char* name) {
        // The node's name is the caller's: "my-tour" gives <my-tour><src>...</src></my-tour>. The
        // ampersand must be written as an entity for the XML to parse.
        return sectionOf(std::string("<") + name + "><src>" + kUrl + "?page=[page]&amp;</src></" +
                         name + ">");
    }
    platform::XmlNode homeSection() {
        // The home page takes its address from a tab, not from a src node.
        return sectionOf(std::string("<home><tabs><tab>") + kUrl +
                         "?page=[page]&amp;</tab></tabs></home>");
    }

protected:
    // Counts the page's pixels in a box that are not white.
    int inkAround(double x, double y, double half) {
        int ink = 0;
        // Both ends are included, so a half of 10 covers 21 x 21 pixels. The alpha byte is masked
        // off before the comparison with white.
        for (int py = static_cast<int>(y - half); py <= static_cast<int>(y + half); ++py)
            for (int px = static_cast<int>(x - half); px <= static_cast<int>(x + half); ++px)
                if ((host.frame().pixel(px, py) & 0xFFFFFF) != 0xFFFFFFu) ++ink;
        return ink;
    }

private:
    platform::XmlNode sectionOf(const std::string& text) { return section(text.c_str()); }
};

TEST_P(FirstLoad, TheCentreSpinnerShowsWhileTheAnswerIsHeldAndGoesWithIt) {
    platform::FakeHttpResponse held{200, {}, kPage};
    // The answer stays with the transport until release() is called, however far the clock runs.
    held.held = true;
    transport.on(kUrl, held);
    auto list = GetParam().open(*this);
    ASSERT_TRUE(list);
    // Twenty frames of 16 ms give the page 320 ms to lay itself out and start the spinner.
    for (int frame = 0; frame < 20; ++frame)
        host.advance(16);

    // This pointer is kept so that the same spinner can be checked again after the answer.
    auto spinner = list->preloader_mc;
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->visible());
    EXPECT_EQ(spinner->currentFrame(), 1) << "the loading look, not the error look";
    auto spin = std::dynamic_pointer_cast<platform::Clip>(platform::findChild(*spinner, "spin_mc"));
    ASSERT_TRUE(spin);
    EXPECT_TRUE(spin->visible());
    EXPECT_TRUE(spin->isPlaying());
    // Stage coordinates, to match the pixels read from the frame.
    const platform::Rect box = spin->getBounds(host.stage());
    ASSERT_GT(box.width, 0);
    const double x = box.x + box.width / 2;
    const double y = box.y + box.height / 2;
    EXPECT_GT(y, 184) << "under the top bar and the tab bar";
    EXPECT_LT(y, 1000);
    // Flags alone can't tell whether something covers the spinner or it has faded out, so the
    // rendered pixels are counted as well.
    EXPECT_GT(inkAround(x, y, box.width / 2), 20) << "drawn on the page at " << x << "," << y;

    // Exactly one request was waiting, so the list asked once during its first load.
    ASSERT_EQ(transport.release(kUrl), 1u);
    for (int frame = 0; frame < 20; ++frame)
        host.advance(16);
    EXPECT_FALSE(spinner->visible());
}

// A list of the design built with a section of its own name and its list type.
template <typename T>
FirstLoadCase listCase(const char* name, const char* symbol, const char* node,
                       const std::string& type) {
    // Captures by copy, since the opener runs long after listCase has returned and its type string
    // would be gone.
    return {name, [=](tourpages::TourPages& fixture) -> std::shared_ptr<ObjectsList> {
                // Valid because the only caller, the test above, passes itself, and it is a
                // FirstLoad.
                auto& self = static_cast<FirstLoad&>(fixture);
                auto list = self.built<T>(symbol);
                list->build(self.listSection(node), type);
                return list;
            }};
}

// Home has a build method of its own without a list type, so it gets a hand-written case; the
// others share listCase, each with the node name and type that belong to it.
INSTANTIATE_TEST_SUITE_P(
    Lists, FirstLoad,
    ::testing::Values(
        FirstLoadCase{"home",
                      [](tourpages::TourPages& fixture) -> std::shared_ptr<ObjectsList> {
                          auto& self = static_cast<FirstLoad&>(fixture);
                          auto home = self.built<Home2>("Home2");
                          home->buildHome(self.homeSection());
                          return home;
                      }},
        listCase<ObjectsList>("plainList", "ObjectsList", "my-works", ObjectsList::MY_WORKS),
        listCase<ObjectsListWithTabs>("listWithAreaTabs", "ObjectsListWithTabs", "exhibits",
                                      ObjectsList::EXHIBITS),
        listCase<MyInquiriesList>("myInquiries", "MyInquiriesList", "my-inquiries",
                                  ObjectsList::MY_INQUIRIES),
        listCase<MyTourList>("myTour", "MyTourList", "my-tour", ObjectsList::MY_TOUR),
        listCase<Profile>("profile", "Profile", "profile", ObjectsList::PROFILE)),
    [](const ::testing::TestParamInfo<FirstLoadCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
