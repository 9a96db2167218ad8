/*
 * Checks how the process-wide Services registry hands out backends: headless ones by default,
 * replacements when set, and defaults again after a null or a reset. Most services are one shared
 * object per process, while text inputs are made anew for each call through a replaceable maker.
 * HeadlessServices::install() puts backends in place and returns the same objects, so a test can
 * use them through Services and read what they recorded.
 */
#include "platform/device/Services.h"

#include <gtest/gtest.h>

#include "DeviceTestFixture.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/TextInputHeadless.h"

using namespace platform;

namespace {

class ServicesTest : public DeviceTest {};

}  // namespace

// Nothing is installed first, so each getter has to supply a working default. The three photo
// sources are told apart by kind() and not by their class.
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
    // Compares the pointers themselves: a default made afresh on each call would lose whatever an
    // earlier caller had set or recorded on it.
    EXPECT_EQ(Services::geolocation(), Services::geolocation()) << "one backend, not one per call";
}

// The getter's result is held as a shared pointer, so replacing the service only drops the
// registry's own share. The old opener still answers a caller that fetched it earlier.
TEST_F(ServicesTest, AReplacedServiceStaysAliveForWhoeverHoldsIt) {
    auto held = Services::urlOpener();
    auto replacement = std::make_shared<HeadlessUrlOpener>();
    Services::setUrlOpener(replacement);
    EXPECT_EQ(Services::urlOpener(), replacement);
    EXPECT_NE(held, replacement);
    EXPECT_EQ(held->open("https://still.example"), UrlOpener::Result::Opened);

    // Null means "back to a default", not "no service". The getter must then return something that
    // is neither null nor the replacement, so callers need no null check.
    Services::setUrlOpener(nullptr);
    EXPECT_NE(Services::urlOpener(), nullptr);
    EXPECT_NE(Services::urlOpener(), replacement);
}

// The returned struct and the registry point to the same objects. That lets code under test use
// the plain interface while the test reads the recorded calls from the struct.
TEST_F(ServicesTest, HeadlessInstallHandsOutTheBackendsItPutInPlace) {
    auto services = HeadlessServices::install("3.1.4");
    EXPECT_EQ(Services::geolocation(), services.geolocation);
    EXPECT_EQ(Services::camera(), services.camera);
    EXPECT_EQ(Services::application()->installedVersion(), "3.1.4");

    Services::urlOpener()->open("tel:123");
    EXPECT_EQ(services.urlOpener->opened(), (std::vector<std::string>{"tel:123"}));
    // The struct still refers to the old opener after the reset, so the comparison is against a
    // live object and a different pointer means a different backend.
    Services::reset();
    EXPECT_NE(Services::urlOpener(), services.urlOpener);
}

TEST_F(ServicesTest, DialogsTheMapViewAndTextInputsAreHeadlessUntilInstalled) {
    EXPECT_NE(dynamic_cast<DialogServiceHeadless*>(Services::dialogs().get()), nullptr);
    EXPECT_NE(dynamic_cast<MapViewHeadless*>(Services::mapView().get()), nullptr);
    EXPECT_EQ(Services::mapView(), Services::mapView()) << "one map view per process";
    EXPECT_EQ(Services::dialogs(), Services::dialogs());

    auto single = Services::makeTextInput(TextInputLines::Single);
    auto multiple = Services::makeTextInput(TextInputLines::Multiple);
    EXPECT_NE(dynamic_cast<TextInputHeadless*>(single.get()), nullptr);
    EXPECT_FALSE(single->multiline());
    EXPECT_TRUE(multiple->multiline());
    // The first input is still held in `single`, so the new one cannot happen to reuse its
    // address.
    EXPECT_NE(single, Services::makeTextInput(TextInputLines::Single)) << "a new input per call";
}

// A maker may return null, and makeTextInput() then falls back to an input of its own. The
// fallback keeps the requested line mode, which is why the input made here must be multiline.
TEST_F(ServicesTest, AMakerThatAnswersNothingStillGivesAnInput) {
    int calls = 0;
    Services::setTextInputMaker([&calls](TextInputLines) {
        ++calls;
        return std::shared_ptr<TextInput>();
    });
    auto input = Services::makeTextInput(TextInputLines::Multiple);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(input->multiline());

    // An empty maker removes the earlier one. The count staying at 1 shows that the old lambda is
    // no longer asked.
    Services::setTextInputMaker({});
    EXPECT_NE(Services::makeTextInput(TextInputLines::Single), nullptr);
    EXPECT_EQ(calls, 1);
}

// The record follows the inputs without owning them, so its answers depend on which ones the test
// still holds. Both inputs stay in local variables for that reason; a discarded result would drop
// out of alive() at once.
TEST_F(ServicesTest, HeadlessInstallRecordsTheTextInputsItMakes) {
    auto services = HeadlessServices::install();
    EXPECT_EQ(Services::dialogs(), services.dialogs);
    EXPECT_EQ(Services::mapView(), services.mapView);
    EXPECT_EQ(services.textInputs->newest(), nullptr);

    auto first = Services::makeTextInput(TextInputLines::Single);
    auto second = Services::makeTextInput(TextInputLines::Multiple);
    EXPECT_EQ(services.textInputs->alive().size(), 2u);
    EXPECT_EQ(services.textInputs->newest(), second);
    EXPECT_EQ(services.textInputs->focused(), nullptr);
    // Focus is looked up among the recorded inputs: before this call none has it, and afterwards
    // the record returns the first one even though the second is newer.
    first->assignFocus();
    EXPECT_EQ(services.textInputs->focused(), first);

    second.reset();  // its owner let it go: the record does not keep it
    // With the second input gone, newest() falls back to the latest one still alive instead of
    // returning null.
    EXPECT_EQ(services.textInputs->newest(), first);
    ASSERT_EQ(services.textInputs->alive().size(), 1u);

    Services::reset();
    EXPECT_NE(Services::dialogs(), services.dialogs);
    // Kept in a variable so that it would be counted if it were recorded. The one remaining entry
    // is `first`, made before the reset.
    auto later = Services::makeTextInput(TextInputLines::Single);
    EXPECT_EQ(services.textInputs->alive().size(), 1u) << "after a reset, inputs are not recorded";
}
