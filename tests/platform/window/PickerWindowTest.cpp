/*
 * Takes a picture through the window's own file picker, from launching the camera service to the
 * photo event that carries the pixels. SetUp writes a real JPEG into a sub-folder and names the
 * parent folder in the settings, then listens for the three possible outcomes. The test clicks its
 * way to the picture with positions from a second picker's layout on the same stage, which
 * therefore match the ones on screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "platform/device/FilePickerDesktop.h"
#include "platform/device/PhotoSource.h"
#include "platform/device/Services.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/WorkerPool.h"
#include "tests/platform/window/WindowTestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The window's own picture picker, started at a configured folder: the camera button's road on
// a desktop. Skipped without a display.
class PickerWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        if (!openWindow(640, 1136, "Easelry picker test")) GTEST_SKIP() << skipReason();
        fs::create_directories(root() / "photos" / "harbour");
        // The width of 200 is what the test looks for at the end, as proof that this file was read
        // and decoded.
        auto pixels = PixelData::create(200, 150, Transparency::Opaque, 0xFF7FB3D5);
        const auto jpeg = JpegEncoder::encode(*pixels, 90);
        std::ofstream(root() / "photos" / "harbour" / "boats.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()),
                   static_cast<std::streamsize>(jpeg.size()));
        DeviceSettings settings;
        settings.photoFolder = root() / "photos";
        ASSERT_EQ(window->installServices(settings, root() / "socket"),
                  InstanceChannel::Role::Primary);
        window->runOnce();
        camera = Services::camera();
        // All three outcomes go into one list, so a stray cancel or failure breaks the final
        // comparison too.
        for (const char* type : {PhotoSource::SELECT, PhotoSource::CANCEL, PhotoSource::FAILURE})
            camera->addEventListener(type, [this](Event& event) {
                auto& photo = static_cast<PhotoEvent&>(event);
                heard.push_back(photo.type());
                // An event without pixels leaves the width at its earlier value, 0 at the start.
                if (photo.pixels) pictureWidth = photo.pixels->width();
            });
    }
    // The test's own hold on the camera ends before the base class takes down the window and the
    // services.
    void TearDown() override {
        camera.reset();
        WindowTest::TearDown();
    }
    // Clicks the middle of a rectangle. It hides the base class's click, which it calls and which
    // also runs the window once.
    void click(const Rect& rect) {
        WindowTest::click(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    std::shared_ptr<PhotoSource> camera;
    std::vector<std::string> heard;
    int pictureWidth = 0;
};

}  // namespace

TEST_F(PickerWindowTest, TheCameraButtonsPickerWalksIntoASubFolderAndTakesAPicture) {
    camera->launch();
    window->runOnce();
    ASSERT_TRUE(heard.empty()) << "the configured folder is where the picker starts, no bypass";
    // The picker's grid on this window's stage: the way up, then the folder.
    const FilePickerDesktop::Layout grid = FilePickerDesktop(window->stagePointer()).layout();
    // Both clicks land on the same spot; after them the picker stands in the sub-folder with the
    // picture selected.
    click(grid.tile(1, 0));
    click(grid.tile(1, 0));
    // In the folder: the way up, then the picture, already selected.
    WorkerPool::pictures().waitIdle(10'000);
    // Runs once the picture workers are idle, so their finished work is there to be taken up.
    // Selecting a picture reports nothing yet; the event comes with the open button.
    window->runOnce();
    EXPECT_TRUE(heard.empty());
    click(grid.open);
    window->runOnce();
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(pictureWidth, 200);
}
