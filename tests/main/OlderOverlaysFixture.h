/*
 * Puts one overlay of type T on the stage so that a derived test can look at its parts, let time
 * pass and compare the picture with a stored reference. A test calls place first, because part
 * searches the overlay that place sets.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"

// One of the older guide's overlays built from the app's design on a 640 x 1136 headless
// stage, with its reports recorded.
template <typename T>
class OlderOverlaysFixture : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library is one shared instance, so the design folder is read only if an earlier test
        // has not already brought in its symbols.
        if (!library.hasSymbol("How"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    }
    void TearDown() override {
        // An overlay may be off the stage by now or never have been placed, so both are checked
        // before it is removed.
        if (overlay && overlay->parent()) overlay->parent()->removeChild(*overlay);
        overlay.reset();
        ToolkitWidgetsFixture::TearDown();
    }
    void place(const std::string& symbol) {
        overlay = build<T>(symbol);
        ASSERT_TRUE(overlay);
        host->stage().addChild(overlay);
    }
    std::shared_ptr<platform::DisplayObject> part(const std::string& name) const {
        auto found = platform::findChild(*overlay, name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    void seconds(double amount) { host->advance(amount * 1000); }
    // Writes the stage's picture next to the test output and compares it with its reference.
    void matchesReference(const std::string& name) {
        const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
        std::filesystem::create_directories(folder);
        // The picture is written before the comparison, so a mismatch leaves a file to look at.
        ASSERT_TRUE(host->snapshot((folder / (name + ".png")).string()));
        EXPECT_TRUE(testsupport::matchesReferencePng(
            host->frame().surface(),
            std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + name + ".png"));
    }

    std::shared_ptr<T> overlay;
};
