#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/design/DesignLibrary.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/calendar/BMCalendarClasses.h"

// The toolkit widgets' design file, loaded once into the app's library with the calendar's
// classes bound, and a clean frame loop and tween list around each test.
class ToolkitDesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        BMCalendarClasses::registerAll();
        auto& library = platform::DesignLibrary::instance();
        if (!library.hasSymbol("bmCalendar")) {
            auto report =
                library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit2.xml");
            ASSERT_TRUE(report.ok()) << report.errors[0];
        }
    }
    void TearDown() override {
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }

    template <typename T>
    std::shared_ptr<T> build(const std::string& symbol) {
        auto built = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_NE(built, nullptr) << symbol;
        return built;
    }
};
