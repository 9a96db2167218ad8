/*
 * Gives page tests a clean application for each test, with no network and no real device. SetUp
 * resets the singletons, puts headless services and a scripted transport in place and loads the
 * design files; TearDown undoes this. A test scripts its answers with serve, builds a page with
 * makePage or one of its wrappers, drives it with tap and settle, then reads what the page
 * reported, requested or logged. The free functions build the JSON for those answers from a base
 * record and the test's changes.
 */
#include "tests/main/DetailPageFixture.h"

#include <filesystem>

#include "main/FlurryAnalytics.h"
#include "main/lx/About.h"
#include "main/lx/GalleryHome.h"
#include "main/lx/GalleryInfo.h"
#include "main/lx/GuestbookWin.h"
#include "main/lx/IndexLX.h"
#include "main/lx/More.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Services.h"
#include "platform/net/HttpClient.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/ToolkitTestSupport.h"
#include "ui/ImagesLoader.h"

namespace detailtest {

using platform::JsonValue;

// Text that does not parse fails the test but does not stop it: the caller gets a default value
// and goes on.
JsonValue json(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JsonValue();
}

namespace {

// The record with the changes' members set over it (a null member stays, as null).
std::string withChanges(const char* base, const std::string& changes) {
    // Changes apply to top-level members only. Passing {"gallery":{"id":4}} replaces the whole
    // gallery object, so its title is gone as well.
    JsonValue record = json(base);
    for (const auto& [key, value] : json(changes).members())
        record.set(key, value);
    return answerWith(record);
}

}  // namespace

// This code is a member of the body and independent of the HTTP status given to serve, so a test
// can send code 404 inside an answer with status 200.
std::string answerWith(const JsonValue& data, int code) {
    JsonValue answer = JsonValue::object();
    answer.set("code", code);
    answer.set("data", data);
    return answer.dump();
}

// The record starts out liked and on a map. A test of the opposite state passes
// {"liked":0,"on_map":0}. One date has a time and the other has none, so both forms are covered by
// default.
std::string exhibitAnswer(const std::string& changes) {
    return withChanges(R"({"id":101,"title":"Light and Matter",
        "image":{"src":"http://demo.test/img/ex101.jpg"},
        "opening_date":"2025-05-03","closing_date":"2025-06-29 18:00",
        "description":"<p>Ten painters on <b>northern light</b>.</p>",
        "artists":[{"id":201,"name":"Mara Quell"},{"id":202,"name":"Ivo Tarn"}],
        "gallery":{"id":3,"title":"North Hall Gallery"},"liked":1,"on_map":1,
        "artworks_count":5})",
                       changes);
}

std::string artistAnswer(const std::string& changes) {
    return withChanges(R"({"id":201,"image":{"src":"http://demo.test/img/ar201.jpg"},
        "name":"Mara Quell","birthday":"1971-06-02","deathday":"",
        "bio":"<p>Painter of interiors and coastal light.</p>"})",
                       changes);
}

std::string workAnswer(const std::string& changes) {
    return withChanges(R"({"id":501,"title":"Blue Interior",
        "image":{"src":"http://demo.test/img/aw501.jpg","original":"http://demo.test/img/aw501-full.jpg"},
        "artist":{"id":201,"name":"Mara Quell"},"gallery":{"id":3,"title":"North Hall Gallery"},
        "liked":0,"description":"<p>Oil on linen, 2025, 30 × 40 cm.</p>"})",
                       changes);
}

// This is a plain object, not wrapped in code and data, because it describes where to load from
// and is no answer. Its path already names 501, while the action paths keep the [id] placeholder.
JsonValue workSource(const std::string& changes) {
    JsonValue source = json(R"({"path":"http://demo.test/artworks/501/","work-id":501,
        "note-path":"http://demo.test/artworks/[id]/notes/",
        "like-path":"http://demo.test/artworks/[id]/like/",
        "unlike-path":"http://demo.test/artworks/[id]/unlike/",
        "interested-path":"http://demo.test/artworks/[id]/inquiries/"})");
    for (const auto& [key, value] : json(changes).members())
        source.set(key, value);
    return source;
}

// The singletons outlive a test, so whatever the last one left is cleared before anything new is
// set. The headless services go in before analytics is created again, so that the new instance
// starts with them.
void DetailPageFixture::SetUp() {
    platform::FrameLoop::instance().reset();
    platform::Tween::killAll();
    IndexLX::resetState();
    PremiumInfo::dropInstance();
    services = platform::HeadlessServices::install();
    FlurryAnalytics::dropInstance();
    FlurryAnalytics::getInstance();
    // Creating the analytics instance may itself log calls. Clearing afterwards leaves only what
    // the test causes.
    services.analytics->clear();
    platform::HttpClient::instance().reset();
    // The client keeps a pointer to a member of this fixture, which is why TearDown resets the
    // client while that member still exists.
    platform::HttpClient::instance().setTransport(&fake);
    ImagesLoader::reset();
    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    // The library is shared by all tests of the process, so the folder is read once and later
    // tests find the symbol. The classes are registered before loading.
    if (!library.hasSymbol("ExhibitInfo"))
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
}

void DetailPageFixture::TearDown() {
    // The pages leave the stage first, while the services and singletons they may use are still in
    // place. The services themselves go last.
    host.stage().removeChildren();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
    FlurryAnalytics::dropInstance();
    PremiumInfo::dropInstance();
    IndexLX::resetState();
    platform::Services::reset();
}

// The body lives in this source file, so other test files can link only against the types
// instantiated explicitly here. A failed build is recorded and returns null before the stage is
// touched.
template <typename T>
std::shared_ptr<T> DetailPageFixture::makePage(const char* symbol) {
    auto page = platform::DesignLibrary::instance().build<T>(symbol);
    EXPECT_TRUE(page) << symbol;
    if (!page) return page;
    host.stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    page->showMe();
    return page;
}

std::shared_ptr<ExhibitInfo> DetailPageFixture::exhibitPage() {
    auto page = makePage<ExhibitInfo>("ExhibitInfo");
    // The addresses still contain [id]; the page gets them here because no controller is present
    // to set them.
    page->setLikePathes(kLikeUrl, kUnlikeUrl);
    page->setAddMapPathes(kAddUrl, kRemoveUrl);
    return page;
}

template std::shared_ptr<GalleryInfo> DetailPageFixture::makePage<GalleryInfo>(const char*);

std::shared_ptr<WorkInfo> DetailPageFixture::workPage(const char* symbol) {
    return makePage<WorkInfo>(symbol);
}

std::shared_ptr<ArtistInfo> DetailPageFixture::artistPage() {
    return makePage<ArtistInfo>("ArtistInfo");
}

void DetailPageFixture::serve(const std::string& url, const std::string& body, int status,
                              int times) {
    fake.on(url, platform::FakeHttpResponse::answer(status, body), times);
}

void DetailPageFixture::servePicture(const std::string& url, int width, int height) {
    // The picture is drawn in memory in the size asked for, so no image file is needed.
    auto picture = toolkittest::banded(width, height, 4, toolkittest::Bands::Horizontal);
    serve(url, toolkittest::png(*picture));
}

void DetailPageFixture::tap(double x, double y, double travelY) {
    host.pointerDown(x, y);
    if (travelY != 0) {
        // The travel is split into six moves 16 ms apart, as a finger would make them. A travel of
        // 60 passes y+10, y+20 and so on to y+60, where the release follows.
        for (int step = 1; step <= 6; ++step) {
            host.advance(16);
            host.pointerMove(x, y + travelY * step / 6);
        }
    }
    host.advance(16);
    host.pointerUp(x, y + travelY);
    host.advance(16);
}

platform::Point DetailPageFixture::centreOf(const platform::DisplayObject& part) {
    const platform::Rect bounds = part.getBounds(host.stage());
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

void DetailPageFixture::tapPart(const platform::DisplayObject& part) {
    // The position is read at the moment of the tap, so a part that is still moving should be left
    // to settle first.
    const platform::Point at = centreOf(part);
    tap(at.x, at.y);
}

void DetailPageFixture::record(platform::EventDispatcher& page) {
    for (const char* type : {BMEvent::POINTS_SELECT, BMEvent::NEED_TO_LOGIN, BMEvent::MAP_LOADED}) {
        page.addEventListener(type, [this](platform::Event& event) {
            // The cast relies on these three types being sent as BMEvent. Type and parameters are
            // copied, as the event is only borrowed during the call.
            auto& report = static_cast<BMEvent&>(event);
            reports.push_back({report.type(), report.params});
        });
    }
}

std::vector<std::string> DetailPageFixture::reportsOf(const std::string& type) const {
    std::vector<std::string> found;
    for (const Report& report : reports)
        if (report.type == type) found.push_back(report.params.describe());
    return found;
}

std::vector<platform::HttpExchange> DetailPageFixture::requestsTo(const std::string& prefix) const {
    std::vector<platform::HttpExchange> found;
    // A prefix also matches longer addresses: kRecordUrl finds the like request for 101 as well as
    // the record itself.
    for (const auto& exchange : fake.requests())
        if (exchange.url.rfind(prefix, 0) == 0) found.push_back(exchange);
    return found;
}

std::vector<std::string> DetailPageFixture::loggedEvents() const {
    std::vector<std::string> names;
    // Other analytics operations are recorded in the same list and are skipped here.
    for (const auto& call : services.analytics->calls())
        if (call.operation == platform::HeadlessAnalytics::Operation::LogEvent)
            names.push_back(call.text);
    return names;
}

// A test that builds another page type needs its own line here, or it will not link.
template std::shared_ptr<ExhibitInfo> DetailPageFixture::makePage<ExhibitInfo>(const char*);
template std::shared_ptr<ArtistInfo> DetailPageFixture::makePage<ArtistInfo>(const char*);
template std::shared_ptr<WorkInfo> DetailPageFixture::makePage<WorkInfo>(const char*);
template std::shared_ptr<GalleryHome> DetailPageFixture::makePage<GalleryHome>(const char*);
template std::shared_ptr<About> DetailPageFixture::makePage<About>(const char*);
template std::shared_ptr<More> DetailPageFixture::makePage<More>(const char*);
template std::shared_ptr<GuestbookWin> DetailPageFixture::makePage<GuestbookWin>(const char*);

}  // namespace detailtest
