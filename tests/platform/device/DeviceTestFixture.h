#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/device/Services.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/WallClock.h"

// Every device test runs on a virtual clock, with app storage in a fresh folder and headless
// services, all put back afterwards.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "device-test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        platform::AppStorage::setDirectoryOverride(root_ / "app");
        loop().reset();
        loop().setClock(&clock);
        platform::WallClock::setNowOverride(1'700'000'000'000);
        platform::Services::reset();
    }
    void TearDown() override {
        platform::Services::reset();
        platform::WallClock::setNowOverride(std::nullopt);
        loop().reset();
        loop().setClock(nullptr);
        platform::AppStorage::setDirectoryOverride(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static platform::FrameLoop& loop() { return platform::FrameLoop::instance(); }

    // Steps the virtual clock to each due task in turn, running a frame at each.
    void advance(double ms) {
        const double end = clock.nowMs() + ms;
        while (auto due = loop().nextDueMs()) {
            if (*due > end) break;
            clock.set(std::max(clock.nowMs(), *due));
            loop().frame();
        }
        clock.set(end);
        loop().frame();
    }

    // Outside app storage: for files that must not be reached.
    const std::filesystem::path& root() const { return root_; }

    platform::VirtualClock clock;

private:
    std::filesystem::path root_;
};
