/*
 * Runs the guide from a camera photo or a match record to the bubble that ends the run, with HTTP,
 * camera, file picker and geolocation played by fakes and time moved on by the headless host. The
 * fixtures build on one another: the first answers the picture and details requests, the second
 * adds the monument list and the polled search, the third adds the position cases. The list's
 * answer has to be registered before start, because start-up already asks for it. The tests then
 * check the requests made, the bubble, the pages and the rows of the store file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/Bottom.h"
#include "main/Credits.h"
#include "main/DBConnector.h"
#include "main/Gallery.h"
#include "main/Index.h"
#include "main/Info.h"
#include "main/PhotoPreparation.h"
#include "main/Welcome.h"
#include "main/WorldMap.h"
#include "platform/pixels/Base64.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/storage/SqliteDatabase.h"
#include "tests/main/OlderGuideFixture.h"
#include "tests/support/CaseName.h"

// The base controller's recognition road on its own pages: a recognised monument becomes a row
// of the photo list, and the row's JPEG lands in the image-match store's file.

using oldertest::OlderGuideFixture;
using platform::FakeHttpResponse;
using platform::HttpMethod;

namespace {

constexpr const char* kMonumentHost = "http://monuments.test";
constexpr const char* kPicture = "http://pictures.test/arch.png";

const char* const kArchDetails = R"({"code":200,"data":[{"id":11,"title":"Arch of Titus",
  "location":"Rome","location2":"Via Sacra","description":"<p>A triumphal arch.</p>",
  "credits":"Photo: A. Reader","image":"http://pictures.test/arch.png",
  "coordinates":{"latitude":41.89,"longitude":12.49}}]})";

// A plain picture encoded as a real PNG, so the guide has to decode it; it is returned as a string
// to serve as the body of the fake response.
std::string pngPicture() {
    auto pixels = platform::PixelData::create(320, 200, platform::Transparency::Opaque, 0xFFC07040);
    auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

class OlderRecognition : public OlderGuideFixture {
protected:
    void SetUp() override {
        OlderGuideFixture::SetUp();
        Main::MONUMENT_HOST = kMonumentHost;
        transport.on(HttpMethod::Get, kPicture, FakeHttpResponse::answer(200, pngPicture()));
        transport.on(HttpMethod::Get,
                     std::string(kMonumentHost) + "/obelon-api/api/v1/monuments/11",
                     FakeHttpResponse::answer(200, kArchDetails));
    }
    // Through the splash to the first screen, greeting closed.
    void toFirstScreen() {
        start();
        // These 2.5 seconds carry start-up past the splash. If the home page is not reached, the
        // assertion below leaves this helper only and the calling test runs on.
        host.advance(2500);
        ASSERT_EQ(guide->hscroll(), Main::OLDER_HOME);
        guide->bubble()->hideMe();
        settle();
    }
    // The rows of the store file, read on their own connection.
    std::vector<platform::SqliteDatabase::Row> storedRows() const {
        // A file that cannot be opened or a query that fails gives an empty list, so callers check
        // the size before they read a row.
        auto database = platform::SqliteDatabase::open(folder / DBConnector::DB_FILE_NAME);
        if (!database) return {};
        return database->query("SELECT image_id, image_data, match_id FROM matches ORDER BY id")
            .value_or(std::vector<platform::SqliteDatabase::Row>{});
    }
    // One row in the photo list and one in the store file: the Arch, with its photo as JPEG.
    void expectTheArchListedAndStored() {
        auto photos = page<Gallery>("gallery_mc");
        ASSERT_EQ(photos->monuments.size(), 1u);
        EXPECT_EQ(photos->points[0]->info.name, "Arch of Titus");
        const auto rows = storedRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at("image_id"), "11");
        // The column holds Base64 text. 0xFF 0xD8 is the marker a JPEG stream begins with, so the
        // PNG that was downloaded must have been encoded anew before it was stored.
        const auto jpeg = platform::Base64::decode(rows[0].at("image_data"));
        ASSERT_TRUE(jpeg && jpeg->size() > 2);
        EXPECT_EQ((*jpeg)[0], 0xFF);
        EXPECT_EQ((*jpeg)[1], 0xD8);
    }
};

}  // namespace

TEST_F(OlderRecognition, TheMonumentDetailsAddARowWhoseJpegLandsInTheStoreFile) {
    toFirstScreen();
    platform::JsonValue match = platform::JsonValue::object();
    match.set("id", "11");
    // The match carries nothing but the id: title, place and picture have to come from the details
    // answer. The three seconds below leave time for both requests and the encoding.
    guide->loadExternalInfo(match);
    host.advance(3000);

    EXPECT_EQ(guide->bubble()->state(), Welcome::FOUND);
    EXPECT_TRUE(guide->bubble()->visible());
    expectTheArchListedAndStored();
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    // Despite its name the match_id column holds a whole JSON record, parsed back here to see that
    // the details were kept with the photo.
    const auto stored = platform::JsonValue::parse(rows[0].at("match_id"));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["name"].asString(), "Arch of Titus");
    EXPECT_EQ((*stored)["location2"].asString(), "Via Sacra");

    // The info page shows the photo; the found bubble's tap opens it and forgets the match.
    auto info = page<Info>("info_mc");
    ASSERT_TRUE(info->record());
    EXPECT_EQ(info->record()->info.name, "Arch of Titus");
    EXPECT_EQ(guide->lastAddedImageObj()["id"].asString(), "11");
    guide->bubble()->dispatchEvent(std::string(BMEvent::BUBBLE_CLOSE));
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_INFO);
    EXPECT_TRUE(guide->lastAddedImageObj().isNull());
}

TEST_F(OlderRecognition, ARecognisedPhotoSurvivesTheNextLaunch) {
    toFirstScreen();
    platform::JsonValue match = platform::JsonValue::object();
    match.set("id", "11");
    guide->loadExternalInfo(match);
    host.advance(3000);
    ASSERT_EQ(storedRows().size(), 1u);

    // Dropping the guide and calling start again stands for a new launch; the store file is what
    // carries the photo over.
    host.stage().removeChild(*guide);
    guide.reset();
    start();
    host.advance(2500);
    auto photos = page<Gallery>("gallery_mc");
    EXPECT_EQ(photos->ids, (std::vector<std::string>{"11"}));
    ASSERT_EQ(photos->monuments.size(), 1u);
    EXPECT_EQ(photos->points[0]->info.name, "Arch of Titus");
    EXPECT_EQ(storedRows().size(), 1u) << "a stored photo is not stored again";
}

TEST_F(OlderRecognition, TheHomeAndTheCreditsHoldTheirWorkWhileTheCameraIsOpen) {
    toFirstScreen();
    auto credits = page<Credits>("credits_mc");
    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    EXPECT_TRUE(credits->isPaused());
    EXPECT_TRUE(home().paused);
    services.camera->cancel();
    host.step();
    EXPECT_FALSE(credits->isPaused());
    EXPECT_FALSE(home().paused);

    // A photo that cannot be read ends the run the same way.
    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    ASSERT_TRUE(credits->isPaused());
    // Besides ending the pause, a failure has to take the bottom bar out of its loading state.
    services.camera->fail("no media");
    host.step();
    EXPECT_FALSE(credits->isPaused());
    EXPECT_FALSE(guide->bottomBar()->loading());
}

TEST_F(OlderRecognition, WithoutACameraTheDeviceErrorBubbleShowsAndNothingPauses) {
    toFirstScreen();
    // Support is withdrawn after start-up, so the guide has to ask at the tap and cannot rely on
    // what it found at launch.
    services.camera->setSupported(false);
    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    EXPECT_EQ(guide->bubble()->state(), Welcome::DEVICE_ERROR);
    EXPECT_FALSE(page<Credits>("credits_mc")->isPaused());
}

namespace {

// The two monuments differ where the tests count: Forum has empty credits and is not featured, so
// the credits page and the home page get one entry each. Both lie at map point 620, 180, which
// puts them on one shared pin, and both are in Rome, so the city list gets two entries.
const char* const kMonumentList = R"({"code":200,"data":[
  {"id":11,"title":"Arch of Titus","location":"Rome","location2":"Via Sacra",
   "description":"<p>A triumphal arch.</p>","credits":"Photo: A. Reader",
   "image":"http://pictures.test/arch.png","featured":true,
   "tags":[{"name":"Triumphal Arch"}],"map":{"x":620,"y":180},
   "coordinates":{"latitude":41.89,"longitude":12.49}},
  {"id":12,"title":"Forum","location":"Rome","description":"<p>The forum.</p>",
   "credits":"","image":"http://pictures.test/forum.png","featured":false,
   "tags":[{"name":"Forum"}],"map":{"x":620,"y":180},
   "coordinates":{"latitude":41.89,"longitude":12.48}}]})";

// Adds the monument list and the visual search: a posted photo is answered with the token tok42,
// and polling under that token yields a name. The name is "Arch Titus", not the full title "Arch
// of Titus", so the guide has to match it loosely against the list to arrive at monument 11.
class OlderPollingRecognition : public OlderRecognition {
protected:
    void SetUp() override {
        OlderRecognition::SetUp();
        Main::VISUAL_SEARCH_HOST = "http://visual.test";
        transport.on(HttpMethod::Get, std::string(kMonumentHost) + "/obelon-api/api/v1/monuments/",
                     FakeHttpResponse::answer(200, kMonumentList));
        transport.on(HttpMethod::Post, "http://visual.test/image_requests",
                     FakeHttpResponse::answer(200, R"({"token":"tok42"})"));
        // This completed answer stays registered; the one below is limited to a single use by its
        // last argument and is used up first, which makes two polls in all.
        transport.on(
            HttpMethod::Get, "http://visual.test/image_responses/tok42",
            FakeHttpResponse::answer(200, R"({"status":"completed","name":"Arch Titus"})"));
        // The first poll finds the search still running.
        transport.on(HttpMethod::Get, "http://visual.test/image_responses/tok42",
                     FakeHttpResponse::answer(200, R"({"status":"not completed"})"), 1);
    }
    std::size_t requestsTo(const std::string& url) const {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            count += exchange.url == url ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(OlderPollingRecognition, APolledSearchAndTheMonumentDetailsAddARowStoredInTheFile) {
    toFirstScreen();
    auto map = page<WorldMap>("map_mc");
    ASSERT_TRUE(map->infoLoaded());
    EXPECT_EQ(page<Credits>("credits_mc")->records().size(), 1u) << "only Arch has a credit";
    EXPECT_EQ(home().featured.size(), 1u);

    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    services.camera->choose(
        platform::PixelData::create(800, 600, platform::Transparency::Opaque, 0xFF336699));
    host.advance(3000);

    EXPECT_EQ(requestsTo("http://visual.test/image_requests"), 1u);
    EXPECT_EQ(requestsTo("http://visual.test/image_responses/tok42"), 2u);
    EXPECT_EQ(requestsTo(std::string(kMonumentHost) + "/obelon-api/api/v1/monuments/11"), 1u);
    EXPECT_EQ(guide->bubble()->state(), Welcome::FOUND);
    EXPECT_FALSE(guide->bottomBar()->loading());
    EXPECT_EQ(guide->bottomBar()->scannerState(), 0);
    // Arch is found; Forum shares its pin, which now shows "some found".
    ASSERT_FALSE(map->pins().empty());
    EXPECT_EQ(map->pins().front().state, 3);
    expectTheArchListedAndStored();
}

TEST_F(OlderPollingRecognition, APinOfTwoMonumentsTappedOnTheMapOpensTheCityList) {
    toFirstScreen();
    auto map = page<WorldMap>("map_mc");
    ASSERT_FALSE(map->pins().empty());
    // Opened on a monument, the map centres its pin.
    guide->goMap(11);
    settle();
    ASSERT_EQ(guide->hscroll(), Main::OLDER_MAP);
    const auto& pin = map->pins().front();
    const platform::Rect bounds = pin.view->getBounds(host.stage());
    // The stage is 640 wide, so a centred pin has its middle at 320. The click then goes to the
    // measured place, which keeps it on the pin within the tolerance of 2.
    EXPECT_NEAR(bounds.x + bounds.width / 2, 320, 2);
    host.click(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_CITY);
    EXPECT_EQ(guide->top()->titleText(), "ROME");
    EXPECT_EQ(page<Credits>("city_mc")->records().size(), 2u);
}

namespace {

// The position-first check: the switch, the position, the photo's origin and geolocation must
// all hold before a monument near the device stands in for the search.
struct PositionCase {
    std::string name;
    bool gpsFirst;
    bool positioned;
    bool fromCamera;
    bool useGeo;
    double latitude;
    double longitude;
    // Whether the photo went to the search, whose details loaded (empty: none) and the bubble
    // the run ends in.
    bool searched;
    std::string details;
    std::string bubble = Welcome::FOUND;
};

class OlderPositionFirst : public OlderPollingRecognition,
                           public ::testing::WithParamInterface<PositionCase> {};

}  // namespace

TEST_P(OlderPositionFirst, ANearbyMonumentTakesThePlaceOfTheSearch) {
    const PositionCase& c = GetParam();
    Main::GPS_FIRST = c.gpsFirst;
    // LOCAL_MODE decides whether the photo is asked of the file picker or of the camera, so it has
    // to agree with the fake that delivers the photo further down.
    Index::LOCAL_MODE = !c.fromCamera;
    // The request for 12 gets the record of Arch too, so the outcomes are told apart by the
    // address asked for, not by what is shown.
    transport.on(HttpMethod::Get, std::string(kMonumentHost) + "/obelon-api/api/v1/monuments/12",
                 FakeHttpResponse::answer(200, kArchDetails));
    toFirstScreen();
    if (c.positioned) {
        services.geolocation->pushPosition({.latitude = c.latitude, .longitude = c.longitude});
        host.step();
        ASSERT_TRUE(guide->geoData().inited);
    }
    // Set after the position has arrived, so the case without geolocation still has a stored
    // position and only this switch keeps it from being used.
    Index::USE_GEO = c.useGeo;
    // Start-up has made requests of its own; clearing them leaves the counts below to this run.
    transport.clearRequests();
    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    auto photo = platform::PixelData::create(800, 600, platform::Transparency::Opaque, 0xFF336699);
    if (c.fromCamera) {
        services.camera->choose(photo);
    } else {
        services.fileBrowser->choose(photo);
    }
    host.advance(3000);

    const std::string details = std::string(kMonumentHost) + "/obelon-api/api/v1/monuments/";
    EXPECT_EQ(requestsTo("http://visual.test/image_requests"), c.searched ? 1u : 0u);
    EXPECT_EQ(requestsTo(details + "11"), c.details == "11" ? 1u : 0u);
    EXPECT_EQ(requestsTo(details + "12"), c.details == "12" ? 1u : 0u);
    EXPECT_FALSE(guide->photoEncoding());
    EXPECT_EQ(guide->bubble()->state(), c.bubble);
    EXPECT_FALSE(guide->bottomBar()->loading());
}

// In the first case the device is 0.39 degrees of latitude and 0.49 of longitude from Arch, so 11
// is asked for. At longitude 11.485 Arch is 1.005 away and Forum 0.995, so the check moves on to
// 12. At latitude 50 both are more than 8 degrees off, and the photo is uploaded.
INSTANTIATE_TEST_SUITE_P(Switches, OlderPositionFirst,
                         ::testing::Values(
                             // Arch (41.89, 12.49) comes before Forum (41.89, 12.48) in the list;
                             // the search's answer names Arch.
                             PositionCase{"the first monument within a degree is taken", true, true,
                                          true, true, 41.5, 12.0, false, "11"},
                             PositionCase{"a monument outside the degree is passed over", true,
                                          true, true, true, 42.0, 11.485, false, "12"},
                             // The search's name finds no monument near the device either, and its
                             // fallback search has no host here.
                             PositionCase{"no monument near searches the photo", true, true, true,
                                          true, 50.0, 12.0, true, "", Welcome::SERVER_ERROR},
                             PositionCase{"with the switch off the photo is searched", false, true,
                                          true, true, 41.9, 12.49, true, "11"},
                             PositionCase{"without a position the photo is searched", true, false,
                                          true, true, 0, 0, true, "11"},
                             PositionCase{"a picked file is searched", true, true, false, true,
                                          41.9, 12.49, true, "11"},
                             PositionCase{"without geolocation the photo is searched", true, true,
                                          true, false, 41.9, 12.49, true, "11"}),
                         testsupport::CaseName());

namespace {

// Every read moves it on by 5 ms, so an encoder's slice ends by its budget alone.
class SteppingClock final : public platform::Clock {
public:
    // The first read gives 5, the next 10, so 20 ms pass in four reads whatever the speed of the
    // machine, and the slices can be repeated exactly. The counter is mutable because the read is
    // const.
    double nowMs() const override { return now_ += 5; }

private:
    mutable double now_ = 0;
};

}  // namespace

TEST_F(OlderRecognition, TheTimeSlicedEncodingWorksTwentyMillisecondsPerRefresh) {
    Main::ASYNC_ENCODING = true;
    SteppingClock roadClock;
    Main::PHOTO_WORK_CLOCK = &roadClock;
    toFirstScreen();
    auto photo = platform::PixelData::create(800, 600, platform::Transparency::Opaque, 0xFF336699);

    // What a 20 ms encoder of the same prepared photo shows after each slice.
    SteppingClock referenceClock;
    // Preparation and quality are the same as on the guide's road, so the progress after each
    // slice can be compared one to one.
    auto reference = platform::JpegEncoder::create(
        PhotoPreparation::prepare(*photo, Main::IMAGE_DIMENSION), Main::ENCODING_QUALITY);
    reference->setSliceBudgetMs(20);
    reference->setWorkClock(&referenceClock);
    std::vector<int> expected;
    // Progress is cut down to whole percent. The last step returns false and adds nothing, just as
    // the loop below records nothing once the encoding has ended.
    while (reference->step())
        expected.push_back(static_cast<int>(reference->progress() * 100));

    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    services.camera->choose(photo);
    std::vector<int> shown;
    bool started = false;
    // Frames before the encoding starts are passed over, and the first frame after it ends stops
    // the loop. The 400 is only a ceiling, so an encoding that never starts or ends cannot hang
    // the test.
    for (int frame = 0; frame < 400; ++frame) {
        host.step();
        if (!guide->photoEncoding()) {
            if (started) break;
            continue;
        }
        started = true;
        const int percent = guide->bottomBar()->encodingPercent();
        if (percent > 0) shown.push_back(percent);
    }
    // The static holds a plain pointer to roadClock, a local variable, so it is cleared before the
    // test returns.
    Main::PHOTO_WORK_CLOCK = nullptr;
    EXPECT_FALSE(guide->photoEncoding());
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(shown, expected);
}
