/*
 * Builds the older controller for a test and returns the process-wide state to its defaults
 * afterwards. SetUp() must run before start(), because it registers the classes, loads the design
 * and redirects storage, services and requests that the controller then uses. Once started, the
 * controller is driven through the host, whose steps move the frames, and its pages are reached by
 * name through slot(). TearDown() removes the controller before it resets what lies beneath it.
 */
#include "tests/main/OlderGuideFixture.h"

#include "main/Cover.h"
#include "main/Index.h"
#include "main/OlderClasses.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Services.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/SqliteWorker.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace oldertest {

// Shows at once and hands the delay back unchanged, so this page adds no time to the caller's
// sequence.
double OlderHomePage::showMe(double delay) {
    setVisible(true);
    return delay;
}

double OlderHomePage::hideMe(double delay) {
    setVisible(false);
    return delay;
}

std::shared_ptr<platform::DisplayObject> OlderGuide::slot(const std::string& name) const {
    // The table holds the addresses of the fields, so the current content is read on each call. An
    // unknown name gives null, and so does a field that is not filled.
    const std::pair<const char*, const std::shared_ptr<platform::DisplayObject>*> slots[] = {
        {"home_mc", &home_mc}, {"map_mc", &map_mc},         {"gallery_mc", &gallery_mc},
        {"info_mc", &info_mc}, {"credits_mc", &credits_mc}, {"city_mc", &city_mc},
        {"how_mc", &how_mc},   {"right_mc", &right_mc},     {"menu_mc", &menu_mc}};
    for (const auto& [slotName, field] : slots) {
        if (name == slotName) return *field;
    }
    return nullptr;
}

void OlderGuideFixture::SetUp() {
    platform::FrameLoop::instance().reset();
    platform::Tween::killAll();
    Index::resetSwitches();
    Main::resetStatics();
    Cover::LOAD_DELAY = 0.5;
    auto made = platform::AppStorage::createTemporaryDirectory();
    ASSERT_TRUE(made);
    folder = *made;
    platform::AppStorage::setDirectoryOverride(folder);
    services = platform::HeadlessServices::install();
    platform::HttpClient::instance().setTransport(&transport);
    // Makes frames wait for the store's work, so that tests can count refreshes and get the same
    // number on each run.
    platform::SqliteWorker::setFramesWaitForWork(true);

    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    OlderClasses::registerAll(library);
    // start() asks for the symbol Main as an OlderGuide, so this class has to be tied to that name
    // before the build.
    library.registerClass<OlderGuide>("Main");
    library.registerClass<OlderHomePage>("OlderHome");
    // The library is shared by the tests in the process, so the design folder is read only when
    // its symbols are not there yet.
    if (!library.hasSymbol("Main"))
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
}

void OlderGuideFixture::TearDown() {
    if (guide && guide->parent()) guide->parent()->removeChild(*guide);
    guide.reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
    platform::SqliteWorker::setFramesWaitForWork(false);
    Index::resetSwitches();
    Main::resetStatics();
    Cover::LOAD_DELAY = 0.5;
    platform::Services::reset();
    // The transport belongs to the fixture and is about to go, so the client must let go of its
    // address.
    platform::HttpClient::instance().setTransport(nullptr);
    ImagesLoader::reset();
    platform::AppStorage::setDirectoryOverride(std::nullopt);
    std::error_code ignored;
    // With an error code given, a folder that cannot be deleted does not throw and does not fail
    // the test.
    std::filesystem::remove_all(folder, ignored);
}

void OlderGuideFixture::start() {
    guide = platform::DesignLibrary::instance().build<OlderGuide>("Main");
    ASSERT_TRUE(guide);
    host.stage().addChild(guide);
    guide->init();
    // The same size as the host's stage, which the layout checks count on.
    guide->resizeMe(640, 1136);
    guide->showMe();
}

void OlderGuideFixture::refresh(int count) {
    for (int number = 0; number < count; ++number)
        host.step();
}

void OlderGuideFixture::show(int number) {
    guide->scrollContent(number);
    settle();
}

void OlderGuideFixture::swipe(double fromX, double toX) {
    host.pointerDown(fromX, 600);
    host.pointerUp(toX, 600);
}

}  // namespace oldertest
