#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "platform/design/DesignLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

// The toolkit widgets' design in the app's library with their classes bound, a 640 x 1136
// headless stage at scale 1, a clean frame loop and a recorder of BMEvents.
class ToolkitWidgetsFixture : public ::testing::Test {
protected:
    struct Report {
        std::string type;
        BMParams params;
    };

    void SetUp() override;
    void TearDown() override;

    template <typename T>
    std::shared_ptr<T> build(const std::string& symbol) {
        auto built = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_NE(built, nullptr) << symbol;
        return built;
    }
    // Records every BMEvent of these types dispatched on the object.
    void record(platform::EventDispatcher& sender, const std::vector<std::string>& types);
    std::vector<std::string> reportTypes() const;
    // The middle of an object's bounds on the stage.
    platform::Point centreOf(const platform::DisplayObject& object) const;
    void tap(const platform::DisplayObject& object);

    std::unique_ptr<platform::HeadlessHost> host;
    std::vector<Report> reports;
};
