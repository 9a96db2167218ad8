// The photo road against the demo server's image-search stand-in: a shipped photo recognised
// end to end, the same with the artwork page on screen, a photo of no artwork, the stand-in's
// faults, and two photos within the half second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/Main.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/support/CaseName.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

std::string demoPhoto(const std::string& name) {
    return std::string(EASELRY_SOURCE_DIR) + "/demo/photos/" + name;
}

class PhotoDemo : public DetailDemo {
protected:
    void SetUp() override {
        DetailDemo::SetUp();
        // The art app's photo size.
        Main::IMAGE_DIMENSION = 250;
        Main::TOKEN = "0123456789abcdef";
        show(PageId::GALLERY_HOME);
    }

    void pressCamera() {
        BMParams params;
        params.set("id", "12");
        controller().galleryHomePage()->dispatchEvent(
            BMEvent(BMEvent::POINTS_SELECT, std::move(params)));
    }
    WelcomeLX& bubble() { return *controller().bubble(); }
    // A photo from the camera, and frames until the bubble may be tapped.
    void takePhoto(const std::string& name) {
        pressCamera();
        services.camera->choose(demoPhoto(name));
        ASSERT_TRUE(waitFor([&] { return bubble().showed(); })) << name << " was answered";
    }
    WorkInfo& work() { return *controller().workInfoPage(); }
    bool workShown() { return !work().name_txt->text().empty() && !work().loading(); }
    std::vector<JsonValue> searches() { return logged("/imgsearch/v1/search"); }
};

TEST_F(PhotoDemo, AShippedPhotoIsFoundAndTheTapOpensTheRecognisedArtwork) {
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    takePhoto("artwork-501.jpg");
    EXPECT_EQ(bubble().state(), Welcome::FOUND);
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    const auto sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    bool image = false;
    for (const JsonValue& part : sent[0]["parts"].elements())
        image = image ||
                (part["name"].asString() == "image" && part["filename"].asString() == "query.jpg");
    EXPECT_TRUE(image);
    EXPECT_EQ(sent[0]["status"].asInt(), 200);

    tapPart(*bubble().bg_mc);
    ASSERT_TRUE(waitFor([&] { return workShown(); }));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
    EXPECT_EQ(controller().topBar()->titleNumber(), 26);
    EXPECT_EQ(logged("/artworks/by-image/").size(), 1u);
    // An artwork of the art hunt brings its progress window over the page.
    controller().arthuntWindows()->closeWindows();
    // Like goes by the id of the record loaded, not by the image's.
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_EQ(logged("/artworks/501/like").size(), 1u);
}

TEST_F(PhotoDemo, FoundWithTheArtworkPageOnScreenReloadsItWithoutASlide) {
    controller().goWorkInfoByID(JsonValue(502));
    ASSERT_TRUE(waitFor([&] { return workShown(); }));
    settle();
    controller().cameraClick();
    services.camera->choose(demoPhoto("artwork-503.jpg"));
    ASSERT_TRUE(waitFor([&] { return bubble().showed(); }));
    ASSERT_EQ(bubble().state(), Welcome::FOUND);
    tapPart(*bubble().bg_mc);
    EXPECT_FALSE(controller().hscrolling());
    ASSERT_TRUE(waitFor([&] { return workShown() && !logged("/artworks/by-image/").empty(); }));
    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
}

TEST_F(PhotoDemo, APhotoOfNoArtworkIsNotFoundForFiveSeconds) {
    takePhoto("not-an-artwork.jpg");
    EXPECT_EQ(bubble().state(), Welcome::NOT_FOUND);
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    // The bubble may be tapped 3/8 s after it was shown; it closes 5 s after.
    host.advance(4400);
    EXPECT_TRUE(bubble().visible());
    host.advance(400);
    EXPECT_FALSE(bubble().visible());
}

// The stand-in's faults and the bubble they end in.
struct FaultCase {
    const char* name;
    const char* fault;
    const char* bubble;
    // The requests' time-out, where the row needs a short one; 0 keeps the default.
    long timeoutMs = 0;
};

class PhotoDemoFaults : public PhotoDemo, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PhotoDemoFaults, EachFaultEndsInItsBubbleWithNoDialogLeft) {
    const FaultCase& row = GetParam();
    if (row.timeoutMs) {
        platform::HttpSettings settings = platform::HttpClient::instance().settings();
        settings.totalTimeoutMs = row.timeoutMs;
        platform::HttpClient::instance().setSettings(settings);
    }
    inject(row.fault);
    pressCamera();
    services.camera->choose(demoPhoto("artwork-501.jpg"));
    ASSERT_TRUE(waitFor([&] { return bubble().showed(); }));
    EXPECT_EQ(bubble().state(), row.bubble);
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    tapPart(*bubble().bg_mc);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::GALLERY_HOME) << "only found opens anything";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhotoDemoFaults,
    ::testing::Values(
        FaultCase{"status 500", R"({"route":"image-search","kind":"status","status":500})",
                  Welcome::SERVER_ERROR},
        FaultCase{"status 401", R"({"route":"image-search","kind":"status","status":401})",
                  Welcome::SERVER_ERROR},
        FaultCase{"not JSON", R"({"route":"image-search","kind":"notjson"})", Welcome::NOT_FOUND},
        FaultCase{"drop", R"({"route":"image-search","kind":"drop"})", Welcome::SERVER_ERROR},
        // A search never answered ends at its time-out; the frame after it waits for that end.
        FaultCase{"hang", R"({"route":"image-search","kind":"hang"})", Welcome::SERVER_ERROR,
                  1500}),
    testsupport::CaseName());

TEST_F(PhotoDemo, TwoPhotosWithinHalfASecondMakeOneSearchForTheSecond) {
    pressCamera();
    services.camera->choose(demoPhoto("not-an-artwork.jpg"));
    host.advance(300);
    pressCamera();
    services.camera->choose(demoPhoto("artwork-501.jpg"));
    ASSERT_TRUE(waitFor([&] { return bubble().showed(); }));
    idle();
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_EQ(bubble().state(), Welcome::FOUND);
}

}  // namespace
