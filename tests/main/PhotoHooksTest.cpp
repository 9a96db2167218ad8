/*
 * Follows a photo from the camera button through the wait, the encoding and the multipart search
 * to the bubble and the page it opens. The camera, dialogs and HTTP transport are fakes, so a test
 * first sets the route's answer, then supplies a photo, then advances virtual time, and finally
 * reads the controller's state and the recorded requests. Later tests cut the road short by
 * cancelling, failing or overtaking a photo, and check that no dialog or stale answer is left
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/lx/MainLX.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/JpegDecoder.h"
#include "tests/main/PhotoFixture.h"

namespace {

using namespace phototest;
using platform::FakeHttpResponse;
using platform::HttpMethod;

// Walks the road in small time steps so that each stage can be seen by itself. Together the steps
// pass just either side of the half second: 480 ms is still the wait, and 520 ms is after the
// encoding.
TEST_F(PhotoHooks, DialogThenHalfSecondThenEncodingThenMultipartSearch) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    pressCamera();
    ASSERT_EQ(services.camera->launches().size(), 1u);

    services.camera->choose(photo(800, 600));
    using Progress = platform::DialogService::Progress;
    // progressDialogs() holds the dialogs open now, while shownProgress(), read further down,
    // keeps the history; its last entry is the newest dialog.
    EXPECT_EQ(services.dialogs->progressDialogs(),
              (std::vector<Progress>{{201, "Preparing photo", "Encoding"}}));

    // The encoding waits half a second so the dialog is drawn first.
    host.advance(480);
    EXPECT_EQ(services.dialogs->shownProgress().back(),
              (Progress{201, "Preparing photo", "Encoding"}));
    // Then the photo is encoded at once and the upload's dialog replaces the first.
    host.advance(40);
    EXPECT_FALSE(controller().photoEncoding());
    EXPECT_EQ(services.dialogs->shownProgress().back(), (Progress{201, "Searching", "Looking"}));

    // Time for the search to be sent and the fake's answer to be delivered.
    host.advance(100);
    const std::vector<platform::HttpExchange> sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    const platform::HttpExchange& search = sent.front();
    EXPECT_EQ(search.method, HttpMethod::Post);
    const std::string& body = search.body;
    // A multipart field is its header, a blank line, then the value. Matching all three together
    // proves that the token is the value of this very part.
    EXPECT_NE(body.find("name=\"token\"\r\n\r\n" + std::string(kServiceToken) + "\r\n"),
              std::string::npos);
    const std::string imageHeader =
        "name=\"image\"; filename=\"query.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n";
    // The JPEG begins right after this header. The tail cut from the body also contains the
    // closing boundary, which does no harm because only the picture's size is read from it.
    const std::size_t image = body.find(imageHeader);
    ASSERT_NE(image, std::string::npos);
    // The photo was scaled to 390 on its shorter side, then turned a quarter clockwise.
    const std::string jpeg = body.substr(image + imageHeader.size());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform::JpegDecoder::readSize(
        {reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, width, height));
    // From 800 by 600 the factor is 390 / 600 = 0.65, which gives 520 by 390, and the quarter turn
    // swaps the sides to 390 by 520.
    EXPECT_EQ(width, 390);
    EXPECT_EQ(height, 520);

    // The answer dismisses the dialog and shows the "found" bubble.
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_EQ(bubbleState(), "found");
    EXPECT_TRUE(bubbleShown());
    // The search returned "artwork-501"; only the part after the dash is kept as the id.
    EXPECT_EQ(controller().lastAddedImageObj()["id"].asString(), "501");
}

TEST_F(PhotoHooks, TappingTheFoundBubbleOpensTheRecognisedArtwork) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    takePhoto();
    // Dispatching the bubble's close event stands in for the tap.
    controller().bubble()->dispatchEvent(BMEvent(BMEvent::BUBBLE_CLOSE, BMParams()));
    settle();

    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
    // The page's source record is built from the kept id alone: the by-image path ends in 501, and
    // uuidUsed marks the record as opened by image id.
    const platform::JsonValue& record = controller().workInfoPage()->source();
    EXPECT_EQ(record["path"].asString(), "http://127.0.0.1:8765/artworks/by-image/501/");
    EXPECT_EQ(record["work-id"].asString(), "501");
    EXPECT_TRUE(record["uuidUsed"].asBool());
    EXPECT_EQ(record["like-path"].asString(), "http://127.0.0.1:8765/artworks/like/");
    // The recognised artwork's own title.
    EXPECT_EQ(controller().topBar()->titleNumber(), 26);
    // The match is forgotten: a second tap opens nothing more.
    EXPECT_TRUE(controller().lastAddedImageObj().isNull());
}

// With the artwork page already on screen there is nowhere to slide, so the page only receives a
// new source. The checks come straight after the event, without settling, because a slide that had
// started would otherwise be over by then.
TEST_F(PhotoHooks, FoundWhileTheArtworkPageIsOnScreenReloadsWithoutASlide) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    show(PageId::WORK_INFO);
    // Pressing through the gallery page, as pressCamera() does, would not fit here, since another
    // page is on screen.
    controller().cameraClick();
    services.camera->choose(photo(800, 600));
    host.advance(3000);
    controller().bubble()->dispatchEvent(BMEvent(BMEvent::BUBBLE_CLOSE, BMParams()));

    EXPECT_FALSE(controller().hscrolling());
    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
    EXPECT_EQ(controller().workInfoPage()->source()["path"].asString(),
              "http://127.0.0.1:8765/artworks/by-image/501/");
}

// Each answer of the search and what the road makes of it.
struct AnswerCase {
    const char* name;
    FakeHttpResponse response;
    const char* bubble;
    // The artwork id kept for the bubble; empty when nothing is kept.
    const char* kept;
};

// All rows run on one controller, so each must end back on the gallery page with its bubble closed
// before the next photo is taken.
TEST_F(PhotoHooks, EachSearchAnswerShowsItsBubble) {
    // The id is the text after the first dash and before a second one, or the whole uuid when it
    // has no dash: "artwork-77-b" gives 77. An id with a slash or question mark ends in "error",
    // because it becomes part of the record path. A failed status or connection gives
    // "serverError", whereas a 200 without usable results gives "not-found", even when the body is
    // not JSON.
    const AnswerCase cases[] = {
        {"id after the dash", FakeHttpResponse::answer(200, kFound), "found", "501"},
        {"a plain id",
         FakeHttpResponse::answer(200, R"({"results":[{"item":{"uuid":"7f3c9a1e5b8d4c20"}}]})"),
         "found", "7f3c9a1e5b8d4c20"},
        {"up to a second dash",
         FakeHttpResponse::answer(200, R"({"results":[{"item":{"uuid":"artwork-77-b"}}]})"),
         "found", "77"},
        {"no results", FakeHttpResponse::answer(200, R"({"results":[]})"), "not-found", ""},
        {"no results key", FakeHttpResponse::answer(200, R"({"other":1})"), "not-found", ""},
        {"not JSON", FakeHttpResponse::answer(200, "Bad Gateway"), "not-found", ""},
        {"gateway failure", FakeHttpResponse::answer(502, "Bad Gateway"), "serverError", ""},
        {"wrong service token", FakeHttpResponse::answer(401, R"({"error":"invalid token"})"),
         "serverError", ""},
        {"an id that would leave the record path",
         FakeHttpResponse::answer(200, R"({"results":[{"item":{"uuid":"artwork-5/../users"}}]})"),
         "error", ""},
        {"an id with a query",
         FakeHttpResponse::answer(200, R"({"results":[{"item":{"uuid":"7?admin=1"}}]})"), "error",
         ""},
        {"dropped connection",
         FakeHttpResponse::failure(platform::HttpErrorKind::Io, "connection dropped"),
         "serverError", ""},
        {"server not reachable",
         FakeHttpResponse::failure(platform::HttpErrorKind::Network, "refused"), "serverError", ""},
    };
    for (const AnswerCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Drops the previous row's route so that its answer cannot serve this search.
        transport.clearRoutes();
        transport.on(HttpMethod::Post, kSearchUrl, row.response);
        takePhoto();
        EXPECT_TRUE(services.dialogs->progressDialogs().empty());
        EXPECT_EQ(bubbleState(), row.bubble);
        EXPECT_TRUE(bubbleShown());
        // When nothing was kept, the id reads as an empty string, which is what those rows expect.
        EXPECT_EQ(controller().lastAddedImageObj()["id"].asString(), row.kept);
        controller().bubble()->dispatchEvent(BMEvent(BMEvent::BUBBLE_CLOSE, BMParams()));
        settle();
        if (std::string(row.bubble) == "found") {
            EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
            // A found row has moved to the artwork page, and the next photo starts from the
            // gallery page.
            show(PageId::GALLERY_HOME);
        } else {
            // Only the "found" bubble opens anything.
            EXPECT_EQ(controller().hscroll(), PageId::GALLERY_HOME);
        }
    }
}

TEST_F(PhotoHooks, NotFoundBubbleClosesAfterFiveSecondsOthersStay) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, "{}"));
    pressCamera();
    services.camera->choose(photo(800, 600));
    // Stepping frame by frame stops on the frame where the bubble appears, so the five seconds are
    // measured from there. takePhoto() would have used up part of them in its own 3000 ms. The
    // frame cap keeps a missing bubble from looping forever.
    for (int frame = 0; frame < 600 && !bubbleShown(); ++frame)
        host.step();
    ASSERT_EQ(bubbleState(), "not-found");
    // 4900 ms is just inside the five seconds, and the next 200 ms go just past them.
    host.advance(4900);
    EXPECT_TRUE(bubbleShown());
    host.advance(200);
    EXPECT_FALSE(bubbleShown());

    transport.clearRoutes();
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    takePhoto();
    // Longer than the "not-found" bubble lasts, to show that "found" has no such limit.
    host.advance(6000);
    EXPECT_EQ(bubbleState(), "found");
    EXPECT_TRUE(bubbleShown());
}

TEST_F(PhotoHooks, DeviceWithoutCameraShowsTheDeviceErrorBubble) {
    services.camera->setSupported(false);
    pressCamera();
    EXPECT_TRUE(services.camera->launches().empty());
    // The error appears within the button press itself, before any time passes, and is still there
    // after six seconds.
    EXPECT_EQ(bubbleState(), "deviceError");
    host.advance(6000);
    EXPECT_TRUE(bubbleShown());
}

TEST_F(PhotoHooks, CancelledCameraSendsNothing) {
    pressCamera();
    services.camera->cancel();
    host.advance(3000);
    // The history is checked, not just the open dialogs: a cancelled camera must not even flash
    // one.
    EXPECT_TRUE(services.dialogs->shownProgress().empty());
    EXPECT_TRUE(searches().empty());
    EXPECT_FALSE(bubbleShown());
    // The camera can be opened again.
    pressCamera();
    EXPECT_EQ(services.camera->launches().size(), 2u);
}

// A failed picture ends the road without a bubble, a request or an open dialog, and must not leave
// the camera button blocked.
TEST_F(PhotoHooks, UnreadablePhotoStopsTheRoadSilently) {
    pressCamera();
    services.camera->fail("not a picture");
    host.advance(3000);
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_FALSE(bubbleShown());
    // The camera button works again.
    pressCamera();
    EXPECT_EQ(services.camera->launches().size(), 2u);
}

TEST_F(PhotoHooks, PhotoThatDecodesEmptyStopsTheRoadSilently) {
    pressCamera();
    // The camera reports success here, but the picture has no pixels, so the road has to stop at
    // the empty size rather than at a camera error.
    services.camera->choose(platform::PixelData::create(0, 0, platform::Transparency::Opaque, 0));
    host.advance(3000);
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_FALSE(bubbleShown());
}

// The second photo comes 300 ms after the first and restarts the wait. At 550 ms the first one's
// half second is over but only 250 ms of the second's have passed, so nothing may be encoding; the
// second is due at 800 ms.
TEST_F(PhotoHooks, SecondPhotoWhileTheFirstWaitsEncodesOnlyTheLatest) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    pressCamera();
    services.camera->choose(photo(800, 600));
    host.advance(300);
    pressCamera();
    services.camera->choose(photo(600, 800));
    // Half a second after the first photo the pending encoding of that photo is gone.
    host.advance(250);
    EXPECT_FALSE(controller().photoEncoding());
    host.advance(3000);

    const std::vector<platform::HttpExchange> sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& body = sent.front().body;
    // Finds the JPEG by its two opening bytes rather than by the part's header.
    const std::size_t start = body.find("\xFF\xD8");
    ASSERT_NE(start, std::string::npos);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform::JpegDecoder::readSize(
        {reinterpret_cast<const std::uint8_t*>(body.data() + start), body.size() - start}, width,
        height));
    // The portrait photo, turned: the second one.
    EXPECT_EQ(width, 520);
    EXPECT_EQ(height, 390);
}

TEST_F(PhotoHooks, SecondPhotoWhileASearchRunsDropsTheFirstAnswer) {
    // The hanging answer is set for one request only, so the second search gets the route added
    // below.
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::hang(), 1);
    takePhoto();
    ASSERT_TRUE(controller().photoSearching());
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, R"({"results":[]})"));
    takePhoto();
    // The second photo cancels the running search. Both requests remain in the transport's record,
    // but only the second answer reaches the bubble.
    EXPECT_EQ(transport.cancelledCount(), 1u);
    EXPECT_EQ(searches().size(), 2u);
    EXPECT_EQ(bubbleState(), "not-found");
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
}

TEST_F(PhotoHooks, WithoutNativeDialogsThePhotoIsEncodedAtOnce) {
    // The half second exists to let a dialog be drawn; without dialogs there is nothing to wait
    // for.
    services.dialogs->setSupported(false);
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    pressCamera();
    services.camera->choose(photo(800, 600));
    // Encoded at once, in the camera's own answer, so the search is on its way.
    EXPECT_FALSE(controller().photoEncoding());
    // No time has passed since the photo was chosen, so the search must have started inside that
    // call.
    EXPECT_EQ(controller().currentRequest(), MainLX::PhotoRequest::Catchoom);
    host.advance(3000);
    EXPECT_TRUE(services.dialogs->shownProgress().empty());
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_EQ(bubbleState(), "found");
}

TEST_F(PhotoHooks, LocalTestModeBrowsesForAFileAndLogsTheLaunch) {
    // Local mode swaps the camera for a file browser; from the chosen picture onwards the road is
    // the same.
    Index::LOCAL_MODE = true;
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    pressCamera();
    EXPECT_TRUE(services.camera->launches().empty());
    ASSERT_EQ(services.fileBrowser->launches().size(), 1u);
    EXPECT_EQ(services.fileBrowser->launches().front(),
              (std::vector<platform::FileFilter>{{"Images", "*.jpg;*.jpeg"}}));
    services.fileBrowser->choose(photo(800, 600));
    host.advance(3000);
    EXPECT_EQ(bubbleState(), "found");
    bool logged = false;
    // The calls may include other events, so the launch is looked for by both operation and text.
    for (const auto& call : services.analytics->calls()) {
        if (call.operation == platform::HeadlessAnalytics::Operation::LogEvent &&
            call.text == "recognition-launched") {
            logged = true;
        }
    }
    EXPECT_TRUE(logged);
}

}  // namespace

namespace {

TEST_F(PhotoHooks, TheRoadsAlertReplacesItsProgressWithOnePositiveClose) {
    prepareController();
    // Opened by hand under 201, the id the road uses for its progress, so that the alert has
    // something to replace.
    services.dialogs->showProgress(201, "Encoding", "...");
    controller().showAlert("No match", "Try another angle.");
    const auto& alerts = services.dialogs->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].id, MainLX::ALERT_ID);
    EXPECT_EQ(alerts[0].title, "No match");
    EXPECT_EQ(alerts[0].message, "Try another angle.");
    // The single button is the alert's cancel button given the positive style, which is why the
    // list of other labels must be empty.
    EXPECT_EQ(alerts[0].cancelLabel, "Close");
    EXPECT_EQ(alerts[0].cancelStyle, platform::DialogService::ButtonStyle::Positive);
    EXPECT_TRUE(alerts[0].otherLabels.empty());
    EXPECT_FALSE(services.dialogs->isProgressShown(201));
}

}  // namespace
