/*
 * Sends a photo through a CameraHandler to a running demo server and records each error,
 * completion and loaded picture as a report. The helpers note the number of reports, start an
 * action and wait for the number to grow, so a test reads the outcome from the last report. A
 * completed upload delivers only the address of the new picture, and a second call has to load it.
 * Faults are injected before the upload starts, since each one is meant for the next request on
 * that route.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/src/DemoServer.h"
#include "main/BMEvent.h"
#include "main/lx/CameraHandler.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PageId.h"
#include "platform/pixels/PixelData.h"
#include "tests/main/AccountFixture.h"

namespace {

// The avatar upload against the demo server, signed in as the first seed account, with the
// demo's faults on the upload route.
class CameraHandlerDemo : public accounttest::AccountFixture {
protected:
    // The login has to reach the home page and leave a token before the handler is set up. If one
    // of these ASSERTs fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        AccountFixture::SetUp();
        openAccount();
        logIn("ann@example.org", "gallery42");
        ASSERT_TRUE(waitFor([&] { return controller().hscroll() == PageId::HOME; }));
        ASSERT_FALSE(IndexLX::TOKEN.empty());
        handler = std::make_unique<CameraHandler>();
        // The path has no [token] placeholder, so the token travels as a form variable and not in
        // the address.
        handler->setUploadPath(server() + "/me/avatar/");
        handler->setErrorTexts("Upload failed", "Try again.");
        for (const char* type :
             {BMEvent::UPLOAD_ERROR, BMEvent::UPLOAD_COMPLETED, BMEvent::IMAGE_LOADED})
            handler->addEventListener(type, [this](platform::Event& event) {
                auto* report = dynamic_cast<BMEvent*>(&event);
                // The events don't all carry the same parameters. A missing one is stored as an
                // empty text, which the fault cases rely on for an absent title.
                Report seen{event.type(), report->params.string("title").value_or(""),
                            report->params.string("message").value_or(""),
                            report->params.string("path").value_or("")};
                reports.push_back(seen);
            });
    }
    void TearDown() override {
        // The handler goes first, while the base fixture's services are still in place.
        handler.reset();
        AccountFixture::TearDown();
    }
    // Takes a photo and waits for the upload's end.
    bool upload() {
        // Progress events aren't listened to, so the first new report is already the end of the
        // upload. True means only that it ended: an error counts too, and callers must look at the
        // type.
        const std::size_t before = reports.size();
        handler->browse();
        services.camera->choose(
            platform::PixelData::create(1600, 1200, platform::Transparency::Opaque, 0xFF2255AA));
        return waitFor([&] { return reports.size() > before; });
    }
    // Ends with a loaded picture or with an upload error, as both are reported through the same
    // list.
    bool loadPicture(const std::string& url) {
        const std::size_t before = reports.size();
        handler->loadAvatar(url);
        return waitFor([&] { return reports.size() > before; });
    }

    struct Report {
        std::string type, title, message, path;
    };
    std::unique_ptr<CameraHandler> handler;
    std::vector<Report> reports;
};

TEST_F(CameraHandlerDemo, TheDemoKeepsTheAvatarPartAndServesThePictureBack) {
    ASSERT_TRUE(upload());
    ASSERT_EQ(reports.back().type, BMEvent::UPLOAD_COMPLETED) << reports.back().message;
    const std::string path = reports.back().path;
    // The returned address must start with the demo's own base address, which makes the following
    // load go to the same server.
    EXPECT_EQ(path.rfind(demoServer().baseUrl(), 0), 0u) << path;
    ASSERT_TRUE(loadPicture(path));
    EXPECT_EQ(reports.back().type, BMEvent::IMAGE_LOADED);
    const std::string log = demoLog();
    EXPECT_NE(log.find("avatar"), std::string::npos) << log;
    EXPECT_NE(log.find("cam-img-"), std::string::npos) << log;
    EXPECT_EQ(log.find(IndexLX::TOKEN), std::string::npos) << "no token in the demo's log";
}

struct FaultCase {
    const char* name;
    const char* fault;
    const char* title;
    const char* message;
};

// The fixture is already a test class, so the parameter comes in through the interface and not
// through TestWithParam.
class CameraHandlerDemoFaults : public CameraHandlerDemo,
                                public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CameraHandlerDemoFaults, EachFaultEndsInAnErrorWithItsTexts) {
    inject(GetParam().fault);
    ASSERT_TRUE(upload());
    EXPECT_EQ(reports.back().type, BMEvent::UPLOAD_ERROR);
    EXPECT_EQ(reports.back().title, GetParam().title);
    EXPECT_EQ(reports.back().message, GetParam().message);
    EXPECT_FALSE(handler->busy());
}

// A readable refusal supplies its own texts. With avatar errors, the message becomes the title and
// the first error the message; without them the title stays empty. A dropped connection or an
// unreadable body falls back to the pair given to setErrorTexts.
INSTANTIATE_TEST_SUITE_P(
    Faults, CameraHandlerDemoFaults,
    ::testing::Values(
        FaultCase{"Refused422WithAvatarErrors",
                  R"({"route":"profile/avatar-upload","kind":"body","status":422,"count":1,)"
                  R"("body":{"code":422,"message":"Upload failed!","errors":{"avatar":)"
                  R"(["The avatar must be a JPEG image.","Max 5 MB."]}}})",
                  "Upload failed!", "The avatar must be a JPEG image."},
        FaultCase{"Refused401MessageOnly",
                  R"({"route":"profile/avatar-upload","kind":"body","status":401,"count":1,)"
                  R"("body":{"code":401,"message":"Session expired"}})",
                  "", "Session expired"},
        FaultCase{"Dropped", R"({"route":"profile/avatar-upload","kind":"drop","count":1})",
                  "Upload failed", "Try again."},
        FaultCase{"NotJson", R"({"route":"profile/avatar-upload","kind":"notjson","count":1})",
                  "Upload failed", "Try again."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraHandlerDemo, AMissingNewPictureEndsInAnError) {
    // Only the upload's answer is replaced. The upload therefore completes normally, and the
    // failure comes from loading the address it named.
    inject(
        R"({"route":"profile/avatar-upload","kind":"body","count":1,"body":{"code":200,"data":")" +
        demoServer().baseUrl() + R"(/img/missing.jpg"}})");
    ASSERT_TRUE(upload());
    ASSERT_EQ(reports.back().type, BMEvent::UPLOAD_COMPLETED);
    ASSERT_TRUE(loadPicture(reports.back().path));
    EXPECT_EQ(reports.back().type, BMEvent::UPLOAD_ERROR);
    EXPECT_EQ(reports.back().message, "Try again.");
}

}  // namespace
