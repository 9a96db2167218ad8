/*
 * Builds and takes down the world the shell tests run in, and offers short ways into the app.
 * SetUp clears the process-wide state, points storage, package, services and HTTP at per-test
 * replacements, and then fills the design library. A test next either starts the whole document or
 * prepares the bare controller; holdGallery and show use controller_ and need one of the two
 * first. TearDown lets go of the document and controller before it resets the singletons they
 * worked with.
 */
#include "tests/main/ShellFixture.h"

#include <fstream>

#include "main/ConfigDocument.h"
#include "main/Cover.h"
#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/Main.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/AppPackage.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Services.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace shelltest {

// Tests depend on details of this text. The server address is repeated in kServer and in
// holdGallery, one test replaces the literal "<home>" tag, and another expects zero rating days
// because none are given here. In the google-map entry the CDATA section ends with "]]>", so the
// first of the three closing brackets belongs to "[address]".
const char* const kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<app-config>
  <server>http://127.0.0.1:8765</server>
  <privacy-link>[server-url]/pages/privacy.html</privacy-link>
  <bot-link>[server-url]/pages/bot.html</bot-link>
  <google-map><src><![CDATA[https://maps.example.com/?q=[address]]]></src></google-map>
  <social>
    <share>
      <app><caption>Easelry</caption><message>Art in your city.</message>
        <ios-link>https://apps.example.com/ios/app</ios-link>
        <android-link>https://apps.example.com/android/easelry</android-link></app>
      <gallery><caption>A gallery</caption><message>See [gallery-name] on Easelry.</message>
        <ios-link>https://apps.example.com/ios/gallery</ios-link></gallery>
      <exhibit><caption>An exhibit</caption><message>See [exhibit-name] on Easelry.</message>
        <ios-link>https://apps.example.com/ios/exhibit</ios-link></exhibit>
      <artwork><caption>An artwork</caption><message>[artwork-name] by [artist-name].</message>
        <ios-link>https://apps.example.com/ios/artwork</ios-link></artwork>
      <map><caption>A map</caption><message1>My map [map-name].</message1>
        <message2>Made with Easelry.</message2>
        <map-link>easelry://?type=shareMap&amp;id=[map-id]</map-link></map>
    </share>
  </social>
  <home><featured-exhibit>[server-url]/v2/featured-exhibit</featured-exhibit></home>
  <selected-for-you><src>[server-url]/v2/home/popup</src></selected-for-you>
  <arthunt-data><info-src>[server-url]/arthunt/</info-src></arthunt-data>
  <search-data><src>[server-url]/search/</src></search-data>
  <galleries-near><src>[server-url]/near/?lat=[lat]&amp;lng=[lng]&amp;token=[token]</src></galleries-near>
  <galleries-list><src>[server-url]/galleries/</src><point-src>[server-url]/galleries/[id]/</point-src></galleries-list>
  <galleries-directory-list><src>[server-url]/directory/</src></galleries-directory-list>
  <artists><src>[server-url]/artists/</src><point-src>[server-url]/artists/[id]/</point-src></artists>
  <calendar><src>[server-url]/calendar/</src>
    <gallery-src>[server-url]/galleries/[gallery_id]/calendar/</gallery-src></calendar>
  <exhibits><src>[server-url]/exhibits/</src><point-src>[server-url]/exhibits/[id]/</point-src>
    <like-src>[server-url]/exhibits/like/</like-src><unlike-src>[server-url]/exhibits/unlike/</unlike-src>
    <add-to-map-src>[server-url]/maps/add/</add-to-map-src>
    <remove-from-map-src>[server-url]/maps/remove/</remove-from-map-src></exhibits>
  <events><point-src>[server-url]/events/[id]/</point-src></events>
  <works-list><src>[server-url]/artworks/</src><point-src>[server-url]/artworks/[id]/</point-src>
    <note-src>[server-url]/notes/</note-src><like-src>[server-url]/artworks/like/</like-src>
    <unlike-src>[server-url]/artworks/unlike/</unlike-src>
    <interested-src>[server-url]/inquiries/</interested-src>
    <recognition-point-src>[server-url]/artworks/by-image/[id]/</recognition-point-src></works-list>
  <gallery-info><point-src>[point-path]</point-src>
    <search-point-src>[server-url]/galleries/[id]/</search-point-src>
    <visit-src>[server-url]/galleries/[id]/visit/</visit-src></gallery-info>
  <search-info><point-src>[server-url]/search-info/[id]/</point-src></search-info>
  <about><src>[server-url]/about/</src></about>
  <register><login-src>[server-url]/login/</login-src></register>
  <profile><src>[server-url]/profile/</src></profile>
  <map><gps-alert><title>Location</title><message>Turn location on.</message></gps-alert></map>
  <tours><launch>[server-url]/tours/</launch><point-src>[server-url]/tours/[id]/</point-src></tours>
  <notes><src>[server-url]/notes/</src></notes>
  <notes-list><src>[server-url]/notes/list/</src></notes-list>
  <my-inquiries><src>[server-url]/inquiries/list/</src></my-inquiries>
  <purchases><get-questions>[server-url]/questions/</get-questions></purchases>
  <features><src>[server-url]/features/</src></features>
</app-config>
)";

void ShellFixture::SetUp() {
    // Frame callbacks and tweens go first, so that nothing left running by an earlier test can act
    // while the state below is being reset.
    platform::FrameLoop::instance().reset();
    platform::Tween::killAll();
    Index::resetSwitches();
    Main::resetStatics();
    IndexLX::resetState();
    // TearDown does not restore these three values. A test may change them freely because the next
    // SetUp assigns them again.
    MainLX::SKIP_INTRO = false;
    MainLX::SKIP_LOGIN = true;
    Cover::LOAD_DELAY = 0.5;
    PremiumInfo::dropInstance();

    auto made = platform::AppStorage::createTemporaryDirectory();
    // On failure SetUp returns here. The test body is then skipped but TearDown still runs, which
    // is why it checks its pointers before using them.
    ASSERT_TRUE(made);
    folder = *made;
    // Storage and package are siblings under one folder, so a single remove_all in TearDown clears
    // both.
    platform::AppStorage::setDirectoryOverride(folder / "storage");
    platform::AppStorage::ensureFolder(folder / "storage");
    platform::AppPackage::instance().setRoot(folder / "package");
    // A test that needs other settings calls writeConfig again before startDocument.
    writeConfig(kConfig);
    // Installed before the analytics wrapper is created below, so that the wrapper is born with
    // the headless services in place.
    services = platform::HeadlessServices::install();
    platform::HttpClient::instance().setTransport(&transport);
    // A fresh analytics session per test, so that counts of logged events never depend on
    // which test of the process first reached the wrapper.
    FlurryAnalytics::dropInstance();
    FlurryAnalytics::getInstance();
    // Comes after getInstance, so events logged while the wrapper is being created are not counted
    // in the test.
    services.analytics->clear();

    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    // The library is a singleton that outlives each test, so the design files are read once per
    // process and later tests find MainLX already there.
    if (!library.hasSymbol("MainLX")) {
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    }
    // Runs after the load, because only then is it known which symbols the design files did not
    // supply.
    ShellClasses::addMissingSymbols(library);
}

void ShellFixture::TearDown() {
    // Either pointer may be null: prepareController makes no document, and a failed SetUp makes
    // neither.
    if (document && document->parent()) host.stage().removeChild(*document);
    // The controller sits directly on the stage after prepareController but may have another
    // parent after startDocument, so it is removed through whatever parent it has.
    if (controller_ && controller_->parent()) controller_->parent()->removeChild(*controller_);
    document.reset();
    controller_.reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
    PremiumInfo::dropInstance();
    FlurryAnalytics::dropInstance();
    IndexLX::resetState();
    Index::resetSwitches();
    Main::resetStatics();
    platform::Services::reset();
    // The transport is a member of this fixture, while the client is a singleton that would be
    // left with a dangling pointer once the fixture is destroyed.
    platform::HttpClient::instance().setTransport(nullptr);
    ImagesLoader::reset();
    platform::AppStorage::setDirectoryOverride(std::nullopt);
    // Points the package back at the source tree before the temporary one is deleted.
    platform::AppPackage::instance().setRoot(EASELRY_SOURCE_DIR);
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be deleted does not fail the
    // test.
    std::filesystem::remove_all(folder, ignored);
}

// Replaces the whole file on a second call, as ofstream truncates by default. The temporary stream
// closes at the end of its statement, so the text is on disk when this returns.
void ShellFixture::writeConfig(const std::string& text) {
    std::filesystem::create_directories(folder / "package" / "config");
    std::ofstream(folder / "package" / "config" / "lx-config.xml") << text;
}

void ShellFixture::startDocument() {
    // Matches the size of the fixture's host and is set before the build, so the document meets
    // the right screen size from the start.
    IndexLX::SCREEN_WIDTH = 640;
    IndexLX::SCREEN_HEIGHT = 1136;
    document = platform::DesignLibrary::instance().build<IndexLX>("IndexLX");
    ASSERT_TRUE(document);
    // Shared with the document. A test that starts a second time must reset both pointers, or the
    // first controller stays alive.
    controller_ = document->controller();
    host.stage().addChild(document);
}

void ShellFixture::markLaunchedBefore() {
    auto store = platform::LocalStore::open("Lumexa-" +
                                            platform::Services::application()->installedVersion());
    ASSERT_TRUE(store);
    store->set("install-date", 1700000000000);
    // The flush puts the date where the app finds it when it opens the store itself. Call this
    // before startDocument; afterwards the start has already chosen its path.
    ASSERT_TRUE(store->flush());
}

// Without the stored date the start would show the carousel and hscroll would stay -1, so the
// final assertion would fail. That assertion leaves only this helper, not the calling test.
void ShellFixture::startToHome() {
    markLaunchedBefore();
    startDocument();
    host.advance(1500);
    ASSERT_EQ(controller_->hscroll(), PageId::HOME);
}

// Skips the document, the first-launch store and the start-up timing. The configuration comes
// straight from kConfig, so a text passed to writeConfig has no effect on this path.
void ShellFixture::prepareController(double width, double height) {
    controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
    ASSERT_TRUE(controller_);
    host.stage().addChild(controller_);
    // Kept in a member because the controller receives only the root node; the parsed document has
    // to live as long as the controller uses it.
    prepared = ConfigDocument::prepare(kConfig);
    ASSERT_TRUE(prepared);
    controller_->initConfig(prepared->root());
    controller_->resizeMe(width, height);
}

void ShellFixture::holdGallery(const std::string& record, std::string config) {
    const platform::JsonValue parsed =
        platform::JsonValue::parse(record).value_or(platform::JsonValue());
    if (config.empty()) config = "http://127.0.0.1:8765/galleries/" + parsed["id"].asString() + "/";
    // Routed before build, since an unrouted request would get 404.
    transport.on(config,
                 platform::FakeHttpResponse::answer(200, R"({"code":200,"data":)" + record + "}"));
    platform::JsonValue opening = platform::JsonValue::object();
    opening.set("id", parsed["id"]);
    opening.set("config", config);
    controller_->galleryHomePage()->build(opening);
    settle();
}

void ShellFixture::show(int page) {
    controller_->scrollContent(page);
    settle();
}

}  // namespace shelltest
