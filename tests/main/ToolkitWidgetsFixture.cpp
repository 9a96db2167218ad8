/*
 * Prepares the widgets' design, a clean clock and a headless stage for each test, and gives tests
 * the means to tap an object and to read back the BMEvents it sent. Reports gather in dispatch
 * order until the fixture ends.
 */
#include "tests/main/ToolkitWidgetsFixture.h"

#include "main/lx/ToolkitWidgetClasses.h"

void ToolkitWidgetsFixture::SetUp() {
    platform::FrameLoop::instance().reset();
    platform::Tween::killAll();
    ToolkitWidgetClasses::registerAll();
    auto& library = platform::DesignLibrary::instance();
    // The library outlives the single test, so the file is loaded only by the first one that finds
    // the symbol missing.
    if (!library.hasSymbol("multilineInput")) {
        auto report = library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit2.xml");
        ASSERT_TRUE(report.ok()) << report.errors[0];
    }
    host = std::make_unique<platform::HeadlessHost>(640, 1136);
}

void ToolkitWidgetsFixture::TearDown() {
    platform::Tween::killAll();
    host.reset();
    platform::FrameLoop::instance().reset();
}

void ToolkitWidgetsFixture::record(platform::EventDispatcher& sender,
                                   const std::vector<std::string>& types) {
    for (const auto& type : types) {
        // The listener holds the fixture's address, so a recorded sender must not dispatch after
        // the fixture is gone. Events of another class under the same type are passed over.
        sender.addEventListener(type, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                reports.push_back({report->type(), report->params});
        });
    }
}

std::vector<std::string> ToolkitWidgetsFixture::reportTypes() const {
    std::vector<std::string> types;
    for (const auto& report : reports)
        types.push_back(report.type);
    return types;
}

platform::Point ToolkitWidgetsFixture::centreOf(const platform::DisplayObject& object) const {
    // Measured in stage coordinates, which is what click() takes, however deeply the object is
    // nested.
    const platform::Rect box = object.getBounds(host->stage());
    return {box.x + box.width / 2, box.y + box.height / 2};
}

void ToolkitWidgetsFixture::tap(const platform::DisplayObject& object) {
    const platform::Point centre = centreOf(object);
    host->click(centre.x, centre.y);
}
