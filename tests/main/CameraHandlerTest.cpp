/*
 * Tests the avatar upload in two layers. The static helpers for size, rotation, file name, token
 * and answer are called with plain values, then whole uploads run on a fake transport, a headless
 * camera and a clock moved by hand. In an upload the photo is encoded, written to a temporary
 * folder, sent, and answered with a picture address or an error. The fixture turns each event into
 * one line of text and remembers the folder while it exists, so that its removal can be checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/Index.h"
#include "main/lx/CameraHandler.h"
#include "main/lx/IndexLX.h"
#include "platform/device/HeadlessServices.h"
#include "platform/display/Bitmap.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"

namespace {

// Test names may hold only letters, digits and underscores, so "landscape 4000x3000" becomes
// "landscape_4000x3000". Names that differ only in other characters would collide. The cast is
// needed because isalnum is undefined for negative char values.
std::string nameOf(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c)
        out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

struct SizeCase {
    const char* name;
    int width, height;
    CameraHandler::Size expected;
};

class CameraHandlerSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CameraHandlerSizes, TheLongerSideIsAtMost1080) {
    const SizeCase& row = GetParam();
    EXPECT_EQ(CameraHandler::scaledSize(row.width, row.height), row.expected);
}

// For 1001x3000 the width comes first: 1001 * 1080 / 3000 is 360.36, cut to 360. The height is
// then taken from that cut width, 360 * 3000 / 1001 = 1078.9, cut to 1078 and not 1080. Photos
// within the limit are never enlarged, and an empty size stays 0x0.
INSTANTIATE_TEST_SUITE_P(
    Photos, CameraHandlerSizes,
    ::testing::Values(SizeCase{"landscape 4000x3000", 4000, 3000, {1080, 810}},
                      SizeCase{"portrait 3000x4000", 3000, 4000, {810, 1080}},
                      SizeCase{"large square", 2500, 2500, {1080, 1080}},
                      SizeCase{"small 1000x800 unchanged", 1000, 800, {1000, 800}},
                      SizeCase{"portrait height follows the cut width", 1001, 3000, {360, 1078}},
                      SizeCase{"empty", 0, 0, {0, 0}}),
    [](const auto& info) { return nameOf(info.param.name); });

TEST(CameraHandlerPhoto, TheIosTurnIsAQuarterClockwise) {
    auto photo =
        platform::PixelData::create(4000, 3000, platform::Transparency::Opaque, 0xFFFFFFFF);
    // An off-centre mark shows the direction of the turn, which the swapped sizes alone would not.
    photo->fillRect({0, 0, 400, 300}, 0xFFFF0000);  // red top-left corner
    auto upright = CameraHandler::preparePhoto(*photo, false);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->width(), 1080);
    EXPECT_EQ(upright->height(), 810);
    auto turned = CameraHandler::preparePhoto(*photo, true);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width(), 810);
    EXPECT_EQ(turned->height(), 1080);
    // Scaled by 0.27, the red area is 108x81. After a clockwise quarter turn it is 81 wide and 108
    // high in the top-right corner, so x 809 is red and x 0 is white. A turn the other way would
    // put it bottom-left. The mask drops the alpha byte.
    EXPECT_EQ(turned->getPixel(809, 0) & 0xFFFFFF, 0xFF0000u) << "the top-left lands top-right";
    EXPECT_EQ(turned->getPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CameraHandlerPhoto, TheFileNameHasNoLeadingZeros) {
    platform::WallTime local;
    local.year = 2027;
    local.month = 3;
    local.day = 2;
    local.hour = 9;
    local.minute = 5;
    local.second = 3;
    EXPECT_EQ(CameraHandler::fileName(local), "cam-img-2027-3-2-9-5-3.jpg");
    // Two-digit values pass through unchanged next to the unpadded ones.
    local.month = 12;
    local.hour = 23;
    EXPECT_EQ(CameraHandler::fileName(local), "cam-img-2027-12-2-23-5-3.jpg");
}

TEST(CameraHandlerPhoto, TheTokenGoesIntoTheUrlOrAsTheFormVariable) {
    // The token is percent-encoded on its way into the address. Its own "&" becomes %26 and can't
    // end the parameter early, while the "&" of the template stays. Without a placeholder the
    // address is untouched and the flag tells the caller to send the token in the form.
    const auto inUrl = CameraHandler::uploadTarget("http://x.test/me/avatar/?t=[token]&", "a b&c");
    EXPECT_EQ(inUrl.url, "http://x.test/me/avatar/?t=a%20b%26c&");
    EXPECT_FALSE(inUrl.tokenVariable);
    const auto asVariable = CameraHandler::uploadTarget("http://x.test/me/avatar/", "tok");
    EXPECT_EQ(asVariable.url, "http://x.test/me/avatar/");
    EXPECT_TRUE(asVariable.tokenVariable);
}

// The title, message and path are the expected outcome, where an empty text means that the field
// must be empty.
struct AnswerCase {
    const char* name;
    const char* body;
    bool error;
    const char* title;
    const char* message;
    const char* path;
};

class CameraHandlerAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CameraHandlerAnswers, EveryAnswerIsAnErrorOrANewPicture) {
    const AnswerCase& row = GetParam();
    const auto outcome = CameraHandler::readAnswer(row.body, "Upload failed", "Try again.");
    EXPECT_EQ(outcome.error, row.error);
    EXPECT_EQ(outcome.title, row.title);
    EXPECT_EQ(outcome.message, row.message);
    EXPECT_EQ(outcome.path, row.path);
}

// A message alone or with an empty avatar list goes to the message field and leaves the title
// empty; only a first avatar error moves it up to the title. An answer with neither a message nor
// usable data gets the fallback texts, even if it is valid JSON. Data counts as a picture only
// when it is an http address, so a file address is an error.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CameraHandlerAnswers,
    ::testing::Values(
        AnswerCase{
            "message and two avatar errors",
            R"({"code":422,"message":"Upload failed!","errors":{"avatar":["Not a JPEG.","Max 5 MB."]}})",
            true, "Upload failed!", "Not a JPEG.", ""},
        AnswerCase{"message only has no title", R"({"code":401,"message":"Session expired"})", true,
                   "", "Session expired", ""},
        AnswerCase{"empty avatar list", R"({"message":"Bad","errors":{"avatar":[]}})", true, "",
                   "Bad", ""},
        AnswerCase{"the new picture", R"({"code":200,"data":"http://x.test/img/u43-v2.jpg"})",
                   false, "", "", "http://x.test/img/u43-v2.jpg"},
        AnswerCase{"not JSON", "<html>busy</html>", true, "Upload failed", "Try again.", ""},
        AnswerCase{"neither key", "{}", true, "Upload failed", "Try again.", ""},
        AnswerCase{"empty data", R"({"data":""})", true, "Upload failed", "Try again.", ""},
        AnswerCase{"data not http", R"({"data":"file:///etc/passwd"})", true, "Upload failed",
                   "Try again.", ""},
        AnswerCase{"a list, not an object", "[1]", true, "Upload failed", "Try again.", ""}),
    [](const auto& info) { return nameOf(info.param.name); });

// The handler on a fake transport with a headless camera.
class CameraHandlerUpload : public ::testing::Test {
protected:
    // The frame loop, the HTTP client, the token and the mode flags are shared by the whole
    // process. Each is set here, so a test doesn't depend on what ran before it.
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        services = platform::HeadlessServices::install();
        platform::HttpClient::instance().setTransport(&transport);
        IndexLX::TOKEN = "tok-43";
        IndexLX::LOCAL_MODE = false;
        Index::LOCAL_MODE = false;
        Index::IOS_VERSION = false;
        handler = std::make_unique<CameraHandler>();
        handler->setUploadPath("http://x.test/me/avatar/");
        for (const char* type : {BMEvent::UPLOAD_PROGRESS, BMEvent::UPLOAD_ERROR,
                                 BMEvent::UPLOAD_COMPLETED, BMEvent::IMAGE_LOADED})
            handler->addEventListener(type, [this](platform::Event& event) {
                auto* report = dynamic_cast<BMEvent*>(&event);
                std::string line = event.type();
                // Parameters are appended in a fixed order and only when present, and a picture is
                // represented by its width. A 300 pixel wide one reads "image-loaded 300".
                if (auto phase = report->params.string("phase")) line += " " + *phase;
                if (auto message = report->params.string("message")) line += " " + *message;
                if (auto path = report->params.string("path")) line += " " + *path;
                if (auto* image = report->params.get<std::shared_ptr<platform::Bitmap>>("image"))
                    line += " " + std::to_string(static_cast<int>((*image)->width()));
                reports.push_back(line);
                // The folder is also noted from inside the event, because it may appear and vanish
                // within one step of the clock.
                if (event.type() == std::string(BMEvent::UPLOAD_PROGRESS) &&
                    handler->uploadDirectory())
                    directory = *handler->uploadDirectory();
            });
    }
    // The handler is destroyed before its transport is detached. The client must let go of the
    // transport here, since it is a member of the fixture and dies right after.
    void TearDown() override {
        handler.reset();
        platform::HttpClient::instance().setTransport(nullptr);
        IndexLX::TOKEN.clear();
        platform::FrameLoop::instance().reset();
    }
    // Moves the clock in steps of at most 50 ms, so 120 ms runs as 50, 50 and 20. One big step
    // could pass over the whole life of the upload folder.
    void run(double ms = 500) {
        // The folder of a running upload, seen while it runs.
        for (double left = ms; left > 0; left -= 50) {
            host.advance(std::min(50.0, left));
            if (handler->uploadDirectory()) directory = *handler->uploadDirectory();
        }
    }
    // The camera has to be opened before a photo can be chosen. The run afterwards covers 500 ms,
    // enough for an answer without a delay.
    void takePhoto(int width = 2000, int height = 1500) {
        handler->browse();
        services.camera->choose(
            platform::PixelData::create(width, height, platform::Transparency::Opaque, 0xFF3366CC));
        run();
    }
    // Encodes a real picture, since the handler has to decode it. Building the string from
    // iterators keeps zero bytes that a C string would end at.
    static std::string jpeg(int width, int height) {
        auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
        auto bytes = platform::JpegEncoder::encode(*pixels, 80);
        return std::string(bytes.begin(), bytes.end());
    }

    // The order of these members matters: the transport takes the host's clock, so the host must
    // be constructed first and destroyed last.
    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    platform::FakeHttpTransport transport{&host.clock()};
    std::unique_ptr<CameraHandler> handler;
    std::vector<std::string> reports;
    // Keeps the last folder seen after the handler has given it up, which is what the checks for
    // leftover files need.
    std::filesystem::path directory;
};

TEST_F(CameraHandlerUpload, APhotoIsSentAsTheAvatarPartAndItsPictureLoaded) {
    auto answer =
        platform::FakeHttpResponse::answer(200, R"({"data":"http://x.test/img/u43.jpg"})");
    // The delay keeps the upload running over several clock steps, so the folder is seen before it
    // goes.
    answer.delayMs = 300;
    transport.on("http://x.test/me/avatar/", answer);
    transport.on("http://x.test/img/u43.jpg",
                 platform::FakeHttpResponse::answer(200, jpeg(300, 200)));
    takePhoto();
    run(1000);
    // No picture event yet: the handler reports the address and leaves the loading to its owner.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], "upload-progress encoding");
    EXPECT_EQ(reports[1], "upload-progress uploading");
    EXPECT_EQ(reports[2], "upload-completed http://x.test/img/u43.jpg");
    // The owner asks for the picture.
    handler->loadAvatar("http://x.test/img/u43.jpg");
    run();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back(), "image-loaded 300");

    ASSERT_GE(transport.requests().size(), 1u);
    const auto& upload = transport.requests().front();
    EXPECT_NE(upload.body.find("name=\"avatar\"; filename=\"cam-img-"), std::string::npos);
    EXPECT_NE(upload.body.find("name=\"token\""), std::string::npos);
    EXPECT_NE(upload.body.find("tok-43"), std::string::npos);
    // Without this check an upload whose folder was never noticed would pass the next one for the
    // wrong reason.
    EXPECT_FALSE(directory.empty());
    EXPECT_FALSE(std::filesystem::exists(directory)) << "the temporary folder goes with the upload";
}

struct FailureCase {
    const char* name;
    platform::FakeHttpResponse upload;
};

class CameraHandlerFailures : public CameraHandlerUpload,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CameraHandlerFailures, EveryFailureEndsInUploadErrorAndLeavesNoFile) {
    // The parameter is const, so a copy takes the delay that lets the folder be observed.
    platform::FakeHttpResponse upload = GetParam().upload;
    upload.delayMs = 300;
    transport.on("http://x.test/me/avatar/", upload);
    takePhoto();
    run(1000);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().rfind("upload-error", 0), 0u) << reports.back();
    EXPECT_FALSE(handler->busy());
    EXPECT_FALSE(directory.empty());
    EXPECT_FALSE(std::filesystem::exists(directory));
}

// Ends the request before a status arrives, so the handler has neither a code nor a body to judge.
platform::FakeHttpResponse dropped() {
    platform::FakeHttpResponse response;
    response.ending = platform::FakeHttpResponse::Ending::FailBeforeStatus;
    return response;
}

// The failures differ in what reaches the handler: a readable refusal, nothing at all, a success
// status with an unreadable body, and an error page. All must end in the same event.
INSTANTIATE_TEST_SUITE_P(
    Uploads, CameraHandlerFailures,
    ::testing::Values(
        FailureCase{"refused with errors",
                    platform::FakeHttpResponse::answer(
                        422, R"({"message":"Upload failed","errors":{"avatar":["Not a JPEG."]}})")},
        FailureCase{"dropped", dropped()},
        FailureCase{"not JSON", platform::FakeHttpResponse::answer(200, "oops")},
        FailureCase{"status 500 with a page",
                    platform::FakeHttpResponse::answer(500, "<h1>500</h1>")}),
    [](const auto& info) { return nameOf(info.param.name); });

TEST_F(CameraHandlerUpload, AFailedAvatarLoadIsAnUploadError) {
    transport.on("http://x.test/img/missing.jpg", platform::FakeHttpResponse::answer(404, "no"));
    handler->loadAvatar("http://x.test/img/missing.jpg");
    run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("upload-error", 0), 0u);
    // Here the request succeeds and the decoding fails. The exact counts of 1 and then 2 show that
    // each failed load is reported once.
    transport.on("http://x.test/img/broken.jpg",
                 platform::FakeHttpResponse::answer(200, "not a picture"));
    handler->loadAvatar("http://x.test/img/broken.jpg");
    run();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].rfind("upload-error", 0), 0u);
}

TEST_F(CameraHandlerUpload, ACancelledCameraOrNoCameraReportsNothing) {
    handler->browse();
    services.camera->cancel();
    run();
    services.camera->setSupported(false);
    handler->browse();
    run();
    EXPECT_TRUE(reports.empty());
    // Only the cancelled attempt was a launch; with the camera unsupported, browse doesn't open
    // it.
    EXPECT_EQ(services.camera->launches().size(), 1u);
}

TEST_F(CameraHandlerUpload, ATokenInTheTemplateGoesInTheUrlOfEachUpload) {
    handler->setUploadPath("http://x.test/me/avatar/?token=[token]");
    transport.on("http://x.test/me/avatar/",
                 platform::FakeHttpResponse::answer(200, R"({"data":"http://x.test/img/a.jpg"})"));
    takePhoto();
    // The token changes between two uploads while the path is set once. The second address carries
    // the new token, so the template must be filled in at each upload and not when it is set.
    IndexLX::TOKEN = "tok-next";
    takePhoto();
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.requests()[0].url, "http://x.test/me/avatar/?token=tok-43");
    EXPECT_EQ(transport.requests()[1].url, "http://x.test/me/avatar/?token=tok-next");
    // With the token in the address, the form doesn't repeat it.
    EXPECT_EQ(transport.requests()[1].body.find("name=\"token\""), std::string::npos);
}

}  // namespace
