/*
 * Starts the app's main controller and leads it to its first screen. The constructor fills the
 * page slots that have no design, onDesignBuilt() binds or makes the rest, and initConfig() stores
 * the configuration, wires the pages and gives them their numbers. The database's connected event
 * then shows the cover or skips it, and coverClick() chooses between guest entry, registration and
 * onboarding. These stages depend on their order, since later ones use the page pointers without
 * checking them. hscrollMovies_ is the shared list in which pages are found by number.
 */
#include "main/lx/MainLX.h"

#include "main/DeploymentSettings.h"
#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/lx/ArtDBConnector.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PremiumInfo.h"
#include "platform/design/DesignChild.h"
#include "platform/device/Application.h"
#include "platform/device/MapView.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/WallClock.h"

using platform::JsonValue;
using platform::XmlNode;

MainLX::MainLX() {
    DIRECT_SCROLL = true;
    TOKEN = DeploymentSettings::current().imageSearchToken;
    // The older app's screens, never shown here.
    for (auto* slot : {&how_mc, &map_mc, &info_mc, &city_mc, &gallery_mc, &credits_mc, &menu_mc})
        *slot = std::make_shared<FakePage>();
    // The four registered pages that never show.
    for (auto* slot : {&features_mc, &featureInfo_mc, &tourInfo_mc, &near_mc})
        *slot = std::make_shared<FakePage>();
    Index::HORIZONTAL_SCROLL = true;
    continueAfterLogin_ = -1;
    // The session starts here, before the document's body runs: the keys are read first.
    IndexLX::readAnalyticsKeys();
    FlurryAnalytics::getInstance(IndexLX::FLURRY_IOS_KEY, IndexLX::FLURRY_ANDROID_KEY);
}

MainLX::~MainLX() {
    // Delayed calls are keyed by the addresses of members, so each key is cancelled before its
    // address goes away.
    platform::DelayedCall::killOf(&encodeStartKey_);
    if (invokeListener_) {
        // The application and PremiumInfo objects are shared and can outlive this controller, so
        // its listeners have to be taken off them. Each pointer is set only if the listener was
        // added.
        platform::Services::application()->removeEventListener(platform::Application::INVOKE,
                                                               invokeListener_);
    }
    if (premiumListener_) {
        PremiumInfo::getInstance()->removeEventListener(BMEvent::STEPS_COMPLETED, premiumListener_);
    }
    platform::DelayedCall::killOf(&homeStartKey_);
    platform::DelayedCall::killOf(&arthuntShowKey_);
    platform::DelayedCall::killOf(&featuredShowKey_);
    if (_geoTimer) _geoTimer->stop();
    removeGeo();
    // The login state's tile is this bar's: it goes with the controller, not at the process's
    // exit, when the frame loop its spinner plays on is gone.
    if (topLX_ && IndexLX::USER_TINY_AVATAR.get() == topLX_->avatar().get())
        IndexLX::USER_TINY_AVATAR.reset();
}

// Finds a part by name and type, or makes one. With optional set, the result may be null and
// callers have to test it; otherwise it is never null.
template <typename T>
std::shared_ptr<T> MainLX::part(const char* name, bool optional) {
    if (auto found = platform::child<T>(*this, name)) return found;
    if (optional) return nullptr;
    // Every page and overlay the wiring needs exists, also when the design left it out.
    auto made = std::make_shared<T>();
    made->setName(name);
    // A part made here did not come out of a design, so its binding step is called by hand. The
    // cast is needed because a plain Container, as used for premium_mc, may not have that step.
    if (auto* bound = dynamic_cast<platform::DesignBound*>(made.get())) bound->onDesignBuilt();
    addChild(made);
    return made;
}

void MainLX::onDesignBuilt() {
    Main::onDesignBuilt();
    // Comes before the calls below, which go straight through the pointers it fills.
    findParts();
    arthuntData_mc->setWindows(arthuntWindows_mc);
    for (const auto& list : {galleries_mc, exhibits_mc})
        list->setReloadable();
    features_mc->setReloadable();
    artists_mc->setReloadable();
    works_mc->setReloadable();
    API_KEY = DeploymentSettings::current().recognitionKey;
    API_SECRET = DeploymentSettings::current().recognitionSecret;
    CAMFIND_KEY = DeploymentSettings::current().visualSearchKey;
    _wrongVersion = false;
}

void MainLX::findParts() {
    // topLX_ and top_mc have to name the same object, one with the derived type and one with the
    // base type. If the bar is of another type it is replaced and both pointers are set; the cover
    // is treated the same way.
    topLX_ = std::dynamic_pointer_cast<TopLX>(top_mc);
    if (!topLX_) {
        // The art app's wiring needs the art app's bar.
        if (top_mc && top_mc->parent() == this) removeChild(*top_mc);
        topLX_ = std::make_shared<TopLX>();
        topLX_->setName("top_mc");
        topLX_->onDesignBuilt();
        addChild(topLX_);
        top_mc = topLX_;
    }
    coverLX_ = std::dynamic_pointer_cast<CoverLX>(cover_mc);
    if (!coverLX_) {
        if (cover_mc && cover_mc->parent() == this) removeChild(*cover_mc);
        coverLX_ = std::make_shared<CoverLX>();
        coverLX_->setName("cover_mc");
        coverLX_->onDesignBuilt();
        addChild(coverLX_);
        cover_mc = coverLX_;
    }
    register_mc = part<RegisterSteps>("register_mc");
    artHome_ = part<Home2>("home_mc");
    galleries_mc = part<ObjectsListWithTabs>("galleries_mc");
    ghome_mc = part<GalleryHome>("ghome_mc");
    artists_mc = part<ObjectsList>("artists_mc");
    exhibits_mc = part<ObjectsListWithTabs>("exhibits_mc");
    artistInfo_mc = part<ArtistInfo>("artistInfo_mc");
    exhibitInfo_mc = part<ExhibitInfo>("exhibitInfo_mc");
    galleryInfo_mc = part<GalleryInfo>("galleryInfo_mc");
    works_mc = part<ObjectsList>("works_mc");
    workInfo_mc = part<WorkInfo>("workInfo_mc");
    calendar_mc = part<CalendarList>("calendar_mc");
    guestbook_mc = part<GuestbookWin>("guestbook_mc");
    profile_mc = part<Profile>("profile_mc");
    myWorks_mc = part<ObjectsList>("myWorks_mc");
    myGalleries_mc = part<ObjectsList>("myGalleries_mc");
    notes_mc = part<Notes>("notes_mc");
    searchInfo_mc = part<SearchInfo>("searchInfo_mc");
    tours_mc = part<Tours>("tours_mc");
    search_mc = part<Search2>("search_mc");
    gmap_mc = part<GalleriesMap>("gmap_mc");
    notesList_mc = part<NotesList>("notesList_mc");
    galleriesNear_mc = part<GalleriesNearWin>("galleriesNear_mc");
    myExhibits_mc = part<ObjectsList>("myExhibits_mc");
    more_mc = part<More>("more_mc");
    about_mc = part<About>("about_mc");
    myTour_mc = part<ObjectsList>("myTour_mc");
    myInquiries_mc = part<ObjectsList>("myInquiries_mc");
    tourRequest_mc = part<TourRequest>("tourRequest_mc");
    arthuntData_mc = part<ArthuntData>("arthuntData_mc");

    // These parts are kept under two members as well, so code using the base member and code using
    // the derived one reach the same object.
    welcomeLX_ = part<WelcomeLX>("welcome_mc");
    welcome_mc = welcomeLX_;
    bottomLX_ = part<BottomLX>("bottom_mc");
    bottom_mc = bottomLX_;
    rightMenu_ = part<RightMenu>("right_mc");
    right_mc = rightMenu_;
    // The three parts marked optional stay null when the design has none; the others in this
    // method are made if needed.
    hcover_mc = part<HomeCover>("hcover_mc", true);
    featuredExhibits_mc = part<FeaturedExhibits>("featuredExhibits_mc", true);
    tempInfo_mc = part<SelectedForYou2>("tempInfo_mc", true);
    arthuntWindows_mc = part<ArthuntMultiwindows>("arthuntWindows_mc");
    mapSelector_mc = part<MapSelector>("mapSelector_mc");
    onboarding_mc = part<OnBoarding>("onboarding_mc");
    viewer_mc = part<ImageViewer>("viewer_mc");
    video_mc = part<MobileVideoPlayer>("video_mc");
    premium_mc = part<platform::Container>("premium_mc");

    // Built last because it copies the pointers: assigning a new page to a member afterwards would
    // leave the old one in this list. A page added here also needs an entry in numberPages(), or
    // page() cannot find it by its number.
    hscrollMovies_ = {
        register_mc,    artHome_,      galleriesNear_mc, galleries_mc,   tours_mc,
        tourRequest_mc, ghome_mc,      artists_mc,       features_mc,    featureInfo_mc,
        exhibits_mc,    artistInfo_mc, exhibitInfo_mc,   galleryInfo_mc, tourInfo_mc,
        works_mc,       workInfo_mc,   calendar_mc,      near_mc,        guestbook_mc,
        more_mc,        about_mc,      profile_mc,       myWorks_mc,     myGalleries_mc,
        myExhibits_mc,  myTour_mc,     myInquiries_mc,   notesList_mc,   notes_mc,
        searchInfo_mc,  search_mc,     gmap_mc,          arthuntData_mc};
}

const std::shared_ptr<FakePage>& MainLX::placeholder(int id) const {
    // The method returns a reference, so the null result for other ids needs an object that
    // outlives the call.
    static const std::shared_ptr<FakePage> none;
    switch (id) {
        case PageId::FEATURES:
            return features_mc;
        case PageId::FEATURE_INFO:
            return featureInfo_mc;
        case PageId::NEAR:
            return near_mc;
        case PageId::TOUR_INFO:
            return tourInfo_mc;
        default:
            return none;
    }
}

// Gives the first page with this number, or null if there is none. The numbers are those set by
// numberPages(), so look pages up after init().
std::shared_ptr<IHScrollPage> MainLX::page(int id) const {
    for (const auto& registered : hscrollMovies_) {
        if (registered->hscrollID() == id) return registered;
    }
    return nullptr;
}

void MainLX::numberPages() {
    // Holds the same 34 pages as hscrollMovies_. The raw pointers serve just this call, and each
    // one is used unchecked, so findParts() must have run.
    const std::pair<IHScrollPage*, int> numbers[] = {
        {register_mc.get(), PageId::REGISTER},
        {artHome_.get(), PageId::HOME},
        {galleries_mc.get(), PageId::GALLERIES},
        {ghome_mc.get(), PageId::GALLERY_HOME},
        {artists_mc.get(), PageId::ARTISTS},
        {features_mc.get(), PageId::FEATURES},
        {featureInfo_mc.get(), PageId::FEATURE_INFO},
        {exhibits_mc.get(), PageId::EXHIBITS},
        {artistInfo_mc.get(), PageId::ARTIST_INFO},
        {exhibitInfo_mc.get(), PageId::EXHIBIT_INFO},
        {galleryInfo_mc.get(), PageId::GALLERY_INFO},
        {works_mc.get(), PageId::WORKS},
        {workInfo_mc.get(), PageId::WORK_INFO},
        {calendar_mc.get(), PageId::CALENDAR},
        {near_mc.get(), PageId::NEAR},
        {guestbook_mc.get(), PageId::GUESTBOOK},
        {profile_mc.get(), PageId::PROFILE},
        {myWorks_mc.get(), PageId::MY_WORKS},
        {myGalleries_mc.get(), PageId::MY_GALLERIES},
        {notes_mc.get(), PageId::NOTES},
        {searchInfo_mc.get(), PageId::SEARCH_INFO},
        {tourInfo_mc.get(), PageId::TOUR_INFO},
        {tours_mc.get(), PageId::TOURS},
        {search_mc.get(), PageId::SEARCH},
        {gmap_mc.get(), PageId::MAP},
        {notesList_mc.get(), PageId::NOTES_LIST},
        {galleriesNear_mc.get(), PageId::GALLERIES_NEAR},
        {myExhibits_mc.get(), PageId::MY_EXHIBITS},
        {more_mc.get(), PageId::MORE},
        {about_mc.get(), PageId::ABOUT},
        {myTour_mc.get(), PageId::MY_TOUR},
        {myInquiries_mc.get(), PageId::MY_INQUIRIES},
        {tourRequest_mc.get(), PageId::TOUR_REQUEST},
        {arthuntData_mc.get(), PageId::ARTHUNT},
    };
    for (const auto& [registered, number] : numbers)
        registered->setHscrollID(number);
}

void MainLX::initConfig(const XmlNode& configuration) {
    conf_ = configuration;
    socialInfo_.init(section("social"));
    // A second configuration leaves this page as it was first built.
    if (!arthuntData_mc->built()) {
        arthuntData_mc->build(section("arthunt-data"), "", ObjectsList::MIDDLE_ALIGN);
    }
    init();
}

void MainLX::init() {
    Main::init();
    artHome_->setVisible(false);
    wire();
    // The PremiumInfo object is shared across the app and is placed inside this controller's
    // premium_mc, which findParts() guarantees to exist.
    premium_mc->addChild(PremiumInfo::getInstance());
    hscroll_ = -1;
    numberPages();
    // Keeps a repeated init() from adding a second listener, which would handle every invocation
    // twice.
    if (!invokeListener_) {
        // The handler tests this weak pointer before touching the controller. The controller must
        // therefore be owned by a shared_ptr when init() runs; otherwise the pointer is empty and
        // every invocation is ignored.
        std::weak_ptr<EventDispatcher> alive = weak_from_this();
        invokeListener_ = platform::Services::application()->addEventListener(
            platform::Application::INVOKE, [this, alive](platform::Event& event) {
                auto* invoke = dynamic_cast<platform::InvokeEvent*>(&event);
                if (invoke && !alive.expired()) appInvoke(invoke->arguments());
            });
    }
    MAP_INFO.clear();
    EXTERNAL_INFO.clear();
}

void MainLX::connectToDatabase() {
    auto connector = std::make_unique<ArtDBConnector>();
    // Guards the callback as in init(): a connection reported after the controller has gone is
    // dropped. The listener is in place before the connector is handed to the member.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    connector->addEventListener(BMEvent::DB_CONNECTED, [this, alive](platform::Event&) {
        if (!alive.expired()) dbConnected();
    });
    dbConnector_ = std::move(connector);
}

void MainLX::showMe(double delay) {
    Main::showMe(delay);
    // The map view is a layer of its own: it takes its place above the tree before any page
    // that shows it.
    if (auto map = platform::Services::mapView(); map && map->isSupported()) {
        map->prepareDisplayOrder();
    }
    // Stays up while the database connects; dbConnected() takes it away.
    if (lpreloader_mc) lpreloader_mc->setVisible(true);
}

void MainLX::dbConnected() {
    removeLPreloader();
    // With no cover time set, the cover is passed over by calling the same method that ends it, so
    // both ways continue alike. Horizontal scrolling is turned on in either case.
    if (Cover::LOAD_DELAY > 0) {
        coverLX_->showMe();
    } else {
        coverClick();
    }
    turnOnHorScroll();
}

void MainLX::coverClick() {
    coverLX_->hideMe();
    // Must run before the flags are tested, because it sets SKIP_INTRO when an earlier launch left
    // its date.
    checkFirstLaunch();
    if (SKIP_INTRO && SKIP_LOGIN) {
        // Guest entry: the registration page is still built, then its completion is reported with
        // finished set to false, so the start continues through the same method as a real
        // registration.
        register_mc->build(section("register"));
        BMParams guest;
        guest.set("finished", false);
        registrationCompleted(guest);
    } else if (SKIP_INTRO) {
        // A returning user skips the introduction but still meets the registration. SKIP_LOGIN
        // matters only together with SKIP_INTRO: on a first launch the onboarding is shown even
        // when it is set.
        goRegistration();
    } else if (onboarding_mc) {
        onboarding_mc->showMe();
    }
}

// Tells a first launch from a later one by a stored date. It can turn SKIP_INTRO on but never off,
// so a value set elsewhere survives a first launch.
void MainLX::checkFirstLaunch() {
    auto application = platform::Services::application();
    application->setBackground(platform::Application::Background::KeepRunning);
    // Where the name contains "[version]", each installed version opens a store of its own, so the
    // first start after an update finds no date and counts as a first launch.
    const std::string name =
        platform::Url::replaceFirst(SH_OBJECT_NAME, "[version]", application->installedVersion());
    std::shared_ptr<platform::LocalStore> store = platform::LocalStore::open(name);
    // Without a store nothing can be remembered, and SKIP_INTRO keeps its present value.
    if (!store) return;
    if (store->has("install-date")) {
        SKIP_INTRO = true;
        return;
    }
    // An empty store, or one that holds other data but no date (which would otherwise bring
    // the carousel back at every start): this launch is the first one.
    store->set("install-date", JsonValue(platform::WallClock::nowEpochMs()));
    store->flushSoon();
}
