#include "platform/device/Services.h"

#include <gtest/gtest.h>

#include "DeviceTestFixture.h"
#include "platform/device/HeadlessServices.h"

using namespace platform;

namespace {

class ServicesTest : public DeviceTest {};

}  // namespace

TEST_F(ServicesTest, EveryServiceAnswersAHeadlessBackendUntilOneIsInstalled) {
    EXPECT_NE(dynamic_cast<HeadlessAnalytics*>(Services::analytics().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessCredentialStore*>(Services::credentials().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessDeviceCalendar*>(Services::calendar().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessGeolocation*>(Services::geolocation().get()), nullptr);
    EXPECT_EQ(Services::camera()->kind(), PhotoSource::Kind::Camera);
    EXPECT_EQ(Services::photoRoll()->kind(), PhotoSource::Kind::PhotoRoll);
    EXPECT_EQ(Services::fileBrowser()->kind(), PhotoSource::Kind::FileBrowser);
    EXPECT_NE(dynamic_cast<HeadlessRatingPrompt*>(Services::rating().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessShareSheet*>(Services::shareSheet().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessUrlOpener*>(Services::urlOpener().get()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessWebView*>(Services::webView().get()), nullptr);
    EXPECT_EQ(Services::application()->installedVersion(), "1.0.17");
    EXPECT_EQ(Services::geolocation(), Services::geolocation()) << "one backend, not one per call";
}

TEST_F(ServicesTest, AReplacedServiceStaysAliveForWhoeverHoldsIt) {
    auto held = Services::urlOpener();
    auto replacement = std::make_shared<HeadlessUrlOpener>();
    Services::setUrlOpener(replacement);
    EXPECT_EQ(Services::urlOpener(), replacement);
    EXPECT_NE(held, replacement);
    EXPECT_EQ(held->open("https://still.example"), UrlOpener::Result::Opened);

    Services::setUrlOpener(nullptr);
    EXPECT_NE(Services::urlOpener(), nullptr);
    EXPECT_NE(Services::urlOpener(), replacement);
}

TEST_F(ServicesTest, HeadlessInstallHandsOutTheBackendsItPutInPlace) {
    auto services = HeadlessServices::install("3.1.4");
    EXPECT_EQ(Services::geolocation(), services.geolocation);
    EXPECT_EQ(Services::camera(), services.camera);
    EXPECT_EQ(Services::application()->installedVersion(), "3.1.4");

    Services::urlOpener()->open("tel:123");
    EXPECT_EQ(services.urlOpener->opened(), (std::vector<std::string>{"tel:123"}));
    Services::reset();
    EXPECT_NE(Services::urlOpener(), services.urlOpener);
}
