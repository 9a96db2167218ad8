#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/IHScrollPage.h"
#include "main/IOlderHome.h"
#include "main/Main.h"
#include "platform/device/HeadlessServices.h"
#include "platform/display/Container.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"

namespace oldertest {

// The older home (page 0), which is not part of the app: the least its controller asks of it.
class OlderHomePage : public platform::Container, public IHScrollPage, public IOlderHome {
public:
    OlderHomePage() { setVisible(false); }
    platform::DisplayObject& pageView() override { return *this; }
    void init(double, double, double, double) override {}
    double showMe(double delay) override;
    double hideMe(double delay) override;

    void setFeatured(const std::vector<std::shared_ptr<MonumentRecord>>& records) override {
        featured = records;
    }
    bool hasAdditionalInfo() const override { return record != nullptr; }
    std::shared_ptr<ShownRecord> additionalRecord() const override { return record; }
    std::shared_ptr<platform::Bitmap> additionalPicture() const override { return picture; }
    bool moreSelected() const override { return more; }
    void setMoreSelected(bool selected) override { more = selected; }
    void moreReset() override {
        more = false;
        ++resets;
    }
    void setPaused(bool on) override { paused = on; }

    std::vector<std::shared_ptr<MonumentRecord>> featured;
    std::shared_ptr<ShownRecord> record;
    std::shared_ptr<platform::Bitmap> picture;
    bool more = false;
    bool paused = false;
    int resets = 0;
};

// The base controller with the "logout" step replaced: the test program goes on.
class OlderGuide : public Main {
public:
    int quits = 0;
    using Main::backClick;
    using Main::galleryPointSelected;
    using Main::goCity;
    using Main::goCredits;
    using Main::goHome;
    using Main::goHow;
    using Main::goInfo;
    using Main::goMap;
    using Main::goMy;
    using Main::homeInfoLoaded;
    using Main::howClosed;
    using Main::infoClick;
    using Main::listClick;
    using Main::mapPinSelect;
    using Main::rightPointSelect;

    std::shared_ptr<platform::DisplayObject> slot(const std::string& name) const;

protected:
    void quit() override { ++quits; }
};

// The base controller built from its own design on a 640 x 1136 headless stage on the virtual
// clock, with headless services, app storage in a fresh temporary folder (the image-match store
// is real SQLite there) and every request answered by the fake transport.
class OlderGuideFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds, lays out, wires and shows the controller (the store opens).
    void start();
    // The display refreshes, one at a time.
    void refresh(int count = 1);
    void settle() { host.advance(400); }
    template <typename T>
    std::shared_ptr<T> page(const char* name) const {
        return std::dynamic_pointer_cast<T>(guide->slot(name));
    }
    OlderHomePage& home() const { return *page<OlderHomePage>("home_mc"); }
    // Puts a page on screen through the navigator and lets the slide end.
    void show(int number);
    void swipe(double fromX, double toX);

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    platform::FakeHttpTransport transport;
    std::filesystem::path folder;
    std::shared_ptr<OlderGuide> guide;
};

}  // namespace oldertest
