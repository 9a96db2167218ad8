// The controller around the map editor: every log-in and log-out closes it and drops its lists,
// so that nobody sees (or toggles) the previous user's maps; a close shows the map view again
// only while the map page is on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/GalleriesMap.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MapSelector.h"
#include "main/lx/PageId.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// Parameters of the POINTS_SELECT event that openEditor() sends from the exhibit page. The number
// given here has to come back out of the editor: addToMap(101) must end as editor().exhibit() ==
// 101.
BMParams addToMap(int exhibit) {
    BMParams made;
    made.set("addToMap", true);
    made.set("exhibit", exhibit);
    return made;
}

// One change that must close an open editor. The name becomes the suffix of the test's name, so it
// may hold no spaces and no two rows may share one.
struct AccountChange {
    const char* name;
    std::function<void(MainLX&)> act;
};

class ShellMapEditor : public ShellFixture {
protected:
    // Opens the editor as the exhibit page does, through its event. The token is set before the
    // controller is prepared, so the editor belongs to a logged-in user when a test's change
    // arrives.
    void openEditor() {
        IndexLX::TOKEN = "tok-ann";
        prepareController();
        show(PageId::EXHIBIT_INFO);
        controller().exhibitInfoPage()->dispatchEvent(
            BMEvent(BMEvent::POINTS_SELECT, addToMap(101)));
        host.advance(100);
        ASSERT_TRUE(editor().visible());
        ASSERT_EQ(editor().exhibit(), 101);
    }
    MapSelector& editor() { return *controller().mapSelector(); }
};

class ShellMapEditorAccounts : public ShellMapEditor,
                               public ::testing::WithParamInterface<AccountChange> {};

TEST_P(ShellMapEditorAccounts, ClosesTheEditorAndForgetsTheExhibit) {
    openEditor();
    GetParam().act(controller());
    settle();
    EXPECT_FALSE(editor().visible()) << "no invisible modal layer is left either";
    EXPECT_EQ(editor().exhibit(), -1);
    EXPECT_TRUE(editor().listItems().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShellMapEditorAccounts,
    ::testing::Values(
        AccountChange{"LogInWithAToken",
                      [](MainLX& c) {
                          // The new token is in place before the event goes out. With finished
                          // true this counts as a log-in; the guest test below sends the same
                          // event with false and expects the exhibit to stay.
                          IndexLX::TOKEN = "tok-sam";
                          BMParams done;
                          done.set("finished", true);
                          c.registerPage()->dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, done));
                      }},
        AccountChange{"MenuLogOut", [](MainLX& c) { c.listClick(nullptr, "log-out"); }},
        AccountChange{"GallerySubMenuLogOut",
                      [](MainLX& c) {
                          BMParams item;
                          item.set("id", "8");
                          c.galleryHomePage()->dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, item));
                      }},
        AccountChange{"RefusedVersion",
                      [](MainLX& c) {
                          BMParams version;
                          version.set("version", "1.0.8");
                          c.homeVersionControl(version);
                      }},
        AccountChange{"ExhibitPageChangedAMap",
                      [](MainLX& c) {
                          // No token changes in this case, yet the editor has to close and drop
                          // its exhibit and list like in the other rows.
                          c.exhibitInfoPage()->dispatchEvent(BMEvent(BMEvent::MAP_LOADED, {}));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellMapEditor, AGuestGoingOnKeepsTheEditorAsItWas) {
    openEditor();
    IndexLX::TOKEN.clear();
    BMParams done;
    done.set("finished", false);
    controller().registerPage()->dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, done));
    settle();
    EXPECT_EQ(editor().exhibit(), 101) << "only a log-in or a log-out forgets";
}

TEST_F(ShellMapEditor, ACloseShowsTheMapViewOnlyOnTheMapPage) {
    openEditor();
    GalleriesMap& map = *controller().mapPage();
    // Hidden by hand before each close, so that what hidden() says afterwards shows whether
    // WIN_CLOSE brought the map back.
    map.hideMap();
    editor().dispatchEvent(BMEvent(BMEvent::WIN_CLOSE, {}));
    EXPECT_TRUE(map.hidden()) << "the exhibit page is on screen";
    // The same close is sent again with only the page on screen changed, which makes the page the
    // one thing that can explain the different result.
    show(PageId::MAP);
    map.hideMap();
    editor().dispatchEvent(BMEvent(BMEvent::WIN_CLOSE, {}));
    EXPECT_FALSE(map.hidden());
}

}  // namespace
