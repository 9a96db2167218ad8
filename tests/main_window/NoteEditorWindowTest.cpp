#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <memory>
#include <string>

#include "main/lx/MultilineInput.h"
#include "main/lx/Notes.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/Services.h"
#include "platform/host/WindowHost.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "ui/NativeText.h"

using namespace platform;

namespace {

// The note editor on a tall phone's window (640 x 1386 in design units, 9 by 19.5), with the
// desktop's own text input; skipped without a display.
class NoteEditorWindowTest : public windowtest::WindowTest {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software renderer draws this page through code it compiles at run time, whose few
    // one-time allocations the leak checker can put to no library, so none of its suppressions
    // match them; what the test itself allocates is checked by the other programs.
    __lsan::ScopedDisabler jitAllocations_;
#endif
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 1386;

    void SetUp() override {
        if (!openWindow(static_cast<int>(WIDTH), static_cast<int>(HEIGHT),
                        "Easelry note editor test"))
            GTEST_SKIP() << skipReason();
        DesignLibrary& library = DesignLibrary::instance();
        ShellClasses::registerAll(library);
        if (!library.hasSymbol("Notes"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        ASSERT_EQ(window->installServices({}, root() / "socket"), InstanceChannel::Role::Primary);
        window->runOnce();
        notes = library.build<Notes>("Notes");
        ASSERT_TRUE(notes && notes->notes_mc);
        window->stage().addChild(notes);
        notes->init(WIDTH, HEIGHT, HEIGHT, WIDTH / 640);
        notes->showMe(0);
        window->runOnce();
    }
    void TearDown() override {
        if (notes && notes->parent()) notes->parent()->removeChild(*notes);
        notes.reset();
        Tween::killAll();
        WindowTest::TearDown();
    }

    std::shared_ptr<Notes> notes;
};

}  // namespace

TEST_F(NoteEditorWindowTest, WhileTypingTheFieldEndsAboveSendWithTheDrawnFieldsLines) {
    MultilineInput& box = *notes->notes_mc;
    const Rect drawn = box.displayField()->getBounds(window->stage());
    const Rect send = findChild(box, "submit_btn")->getBounds(window->stage());
    ASSERT_GT(HEIGHT - 1136, 200) << "a screen well over the design's height";

    click(drawn.x + drawn.width / 2, drawn.y + 40);
    ASSERT_TRUE(box.nativeText()->field().visible());
    ASSERT_TRUE(box.nativeText()->field().hasFocus());
    for (int line = 0; line < 30; ++line) {
        pushText("Is the smaller study still available?");
        pressKey(SDLK_RETURN);
    }
    const Rect field = box.nativeText()->field().viewport();
    EXPECT_NEAR(field.y, drawn.y, 1) << "the field lies over the drawn one";
    EXPECT_LE(field.bottom(), drawn.bottom() + 1) << "no lower than the drawn field";
    EXPECT_LT(field.bottom(), send.y) << "SEND stays free to tap while the user types";
    // The field's lines are as far apart as the drawn field's, and as many as it shows.
    const double pitch = box.displayField()->layout().lineTop(1);
    EXPECT_NEAR(field.height, pitch * box.nativeText()->numberOfLines(), 1);
    EXPECT_GT(field.bottom() + pitch, drawn.bottom() - 4) << "no line of the drawn field lost";

    // A click on SEND reaches it while the field is open.
    EXPECT_TRUE(box.sendEnabled());
    const Point middle{send.x + send.width / 2, send.y + send.height / 2};
    EXPECT_FALSE(field.contains(middle));
}
