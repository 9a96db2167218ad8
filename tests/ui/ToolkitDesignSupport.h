#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/design/DesignLibrary.h"
#include "ui/BMRadioButton.h"
#include "ui/MobileVideoPlayer.h"
#include "ui/RoundDottedPreloader.h"

namespace uitoolkittest {

// A library of its own holding the toolkit's design, with the widgets of ui/ bound.
inline platform::DesignLibrary& toolkitLibrary() {
    static platform::DesignLibrary* library = [] {
        auto* made = new platform::DesignLibrary();
        made->registerClass<MobileVideoPlayer>("MobileVideoPlayer");
        made->registerClass<RoundDottedPreloader>("RoundDottedPreloader");
        made->registerClass<BMRadioButton>("BMRadioButton");
        auto report = made->loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit.xml");
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        return made;
    }();
    return *library;
}

}  // namespace uitoolkittest
