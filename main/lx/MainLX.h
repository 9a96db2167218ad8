#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/BottomLX.h"
#include "main/FakePage.h"
#include "main/ImageViewer.h"
#include "main/Main.h"
#include "main/PhotoSearchAnswer.h"
#include "main/RightMenu.h"
#include "main/lx/About.h"
#include "main/lx/AppPending.h"
#include "main/lx/ArthuntData.h"
#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/ArtistInfo.h"
#include "main/lx/CalendarList.h"
#include "main/lx/CoverLX.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/FeaturedExhibits.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/GalleriesMap.h"
#include "main/lx/GalleriesNearWin.h"
#include "main/lx/GalleryHome.h"
#include "main/lx/GalleryInfo.h"
#include "main/lx/GuestbookWin.h"
#include "main/lx/Home2.h"
#include "main/lx/HomeCover.h"
#include "main/lx/MapSelector.h"
#include "main/lx/More.h"
#include "main/lx/Notes.h"
#include "main/lx/NotesList.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "main/lx/OnBoarding.h"
#include "main/lx/OpenerFlags.h"
#include "main/lx/PageId.h"
#include "main/lx/Profile.h"
#include "main/lx/RegisterSteps.h"
#include "main/lx/Search2.h"
#include "main/lx/SearchInfo.h"
#include "main/lx/SelectedForYou2.h"
#include "main/lx/SocialInfo.h"
#include "main/lx/TopLX.h"
#include "main/lx/TourRequest.h"
#include "main/lx/Tours.h"
#include "main/lx/WelcomeLX.h"
#include "main/lx/WorkInfo.h"
#include "platform/data/XmlNode.h"
#include "platform/net/HttpRequest.h"
#include "platform/time/Timer.h"
#include "ui/MobileVideoPlayer.h"

// The art app's controller: owns one instance of every page and overlay for the life of the
// process, numbers the 34 registered pages, listens to every component's report and turns it into
// a page opening (through the openers, which slide through the navigator), a share, a gate or a
// web link. Pages never open pages themselves.
class MainLX : public Main {
public:
    // The first-launch store; "[version]" is the installed version number.
    static constexpr const char* SH_OBJECT_NAME = "Lumexa-[version]";
    inline static bool SKIP_LOGIN = true;
    inline static bool SKIP_INTRO = false;

    MainLX();
    ~MainLX() override;
    void onDesignBuilt() override;

    // Start-up, in this order (called by the document object).
    void initConfig(const platform::XmlNode& configuration);
    void init() override;
    void resizeMe(double width, double height) override;
    void showMe(double delay = 0) override;

    const platform::XmlNode& conf() const { return conf_; }
    bool galleryHomeActivated() const { return _galleryHomeActivated; }
    int continueAfterLogin() const { return continueAfterLogin_; }
    // The registered page of that number, or null.
    std::shared_ptr<IHScrollPage> page(int id) const;

    // Openers: each slides its page in (back: from the left) and sets the top bar's look.
    void goHome(Direction way = Direction::Forward);
    void goRegistration(LogOut logOut = LogOut::No, Direction way = Direction::Forward);
    void goGalleries(Direction way = Direction::Forward, GalleryList list = GalleryList::Regular);
    void goGalleryHome(const std::optional<platform::JsonValue>& record = std::nullopt,
                       Direction way = Direction::Forward);
    void goArtists(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goFeatures(Direction way = Direction::Forward);
    void goFeatureInfo(const std::string& path, Direction way = Direction::Forward);
    void goExhibits(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goArtistInfo(const std::string& path = {}, Direction way = Direction::Forward);
    void goExhibitInfo(const std::string& path = {}, Direction way = Direction::Forward);
    void goEventInfo(const std::string& path = {}, Direction way = Direction::Forward);
    void goGalleryInfo(const platform::XmlNode& config = {},
                       const std::optional<platform::JsonValue>& extra = std::nullopt,
                       Direction way = Direction::Forward, std::optional<bool> paid = std::nullopt);
    void goWorks(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goWorkInfo(const std::optional<platform::JsonValue>& source = std::nullopt,
                    Direction way = Direction::Forward, WorkOrigin origin = WorkOrigin::Browsing);
    void goCalendar(const platform::XmlNode& config = {}, Content content = Content::Rebuild,
                    Direction way = Direction::Forward);
    void goNear(Direction way = Direction::Forward);
    void goGuestbook(Direction way = Direction::Forward);
    void goProfile(Direction way = Direction::Forward);
    void goMyWorks(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goMyGalleries(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goNotes(const platform::JsonValue& source, Direction way = Direction::Forward);
    void goSearchInfo(const std::string& id, Direction way = Direction::Forward);
    void goTourInfo(const std::string& path = {}, Direction way = Direction::Forward);
    void goTours(Direction way = Direction::Forward);
    void goSearch(Direction way = Direction::Forward);
    void goGalleryMap(int section = -1, double latitude = -1, double longitude = -1,
                      Direction way = Direction::Forward);
    void goShareGalleryMap(int mapId, Direction way = Direction::Forward);
    void goNotesList(Content content = Content::Rebuild, Direction way = Direction::Forward,
                     const std::optional<std::string>& listType = std::nullopt);
    void goGalleriesNear(Direction way = Direction::Forward);
    void goMyExhibits(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goMore(Direction way = Direction::Forward);
    void goAbout(Direction way = Direction::Forward, TopBarEntry topBar = TopBarEntry::Unchanged);
    void goMyTour(const platform::XmlNode& config = {}, Direction way = Direction::Forward);
    void goMyInquiries(Direction way = Direction::Forward);
    void goTourRequest(int tourId, const std::string& tourName, Direction way = Direction::Forward);
    void goArthuntData(Direction way = Direction::Forward);

    // Openers by record id: the URL (or artwork record) is built from the id.
    void goExhibitInfoByID(const platform::JsonValue& id);
    void goEventInfoByID(const platform::JsonValue& id);
    void goTourInfoByID(const platform::JsonValue& id);
    void goWorkInfoByID(const platform::JsonValue& id);
    void goGalleryInfoByID(const platform::JsonValue& id, Direction way = Direction::Forward,
                           std::optional<bool> paid = std::nullopt);
    // A text link "exhibit-<id>" of the home screen's pop-ups.
    void tempPopupLink(const std::string& text);

    // The back table.
    void backClick() override;
    // Menu and command codes.
    void listClick(const BMParams* params, const std::string& code = {},
                   const platform::JsonValue& data = {}) override;

    // The login gate: true when it stopped the action of a guest.
    bool needToLogin();
    // The account page is done: lands on Home, or back on the page the gate recorded.
    void registrationCompleted(const BMParams& params);

    // The version gate: a home list answer's "application-version".
    void homeVersionControl(const BMParams& params);
    void versionError();
    // Hides every pop-up that may be open, without starting the arrival chain.
    void closePossiblePopups();
    bool wrongVersion() const { return _wrongVersion; }

    // Links that open the app: the invocation's arguments, the held action and its retry.
    void appInvoke(const std::vector<std::string>& arguments);
    void checkPending();
    void premiumStepsCompleted();
    const AppPending& pending() const { return pending_; }

    // The home start, 1/8 s after every login step.
    void addGeo() override;
    void onGeoTimer();
    void onGeoUpdate(double latitude, double longitude) override;
    static constexpr double GEO_FALLBACK_MS = 1500;
    static constexpr double HOME_START_DELAY = 1.0 / 8.0;
    // The map button: the map, or the location alert while location access is refused.
    void openMapUnlessLocationMuted();
    // The id of the controller's alert; the rating prompt's drawn alert has its own.
    static constexpr int ALERT_ID = 200;

    SocialInfo& socialInfo() { return socialInfo_; }

    // Report routers, one per sender.
    void homePointSelect(const BMParams& params) override;
    void ghomePointSelect(const BMParams& params);
    void temPointSelect(const BMParams& params);
    void listPointSelect(const BMParams& params, const std::string& eventType);
    void exhibitInfoPointSelect(const BMParams& params);
    void artistInfoPointSelect(const BMParams& params);
    void workInfoPointSelect(const BMParams& params);
    void ginfoPointSelect(const BMParams& params);
    void profilePointSelect(const BMParams& params);
    void calendarPointSelect(const BMParams& params);
    void mapPinSelected(const BMParams& params);
    void mapPointSelect(const BMParams& params);
    void morePointSelect(const BMParams& params);
    void galleriesNearHandler(const BMParams& params);
    void tourInfoPointSelect(const BMParams& params);
    void searchPointSelect(const BMParams&) {}
    // Other reports.
    void temInfoLoaded();
    void temInfoFailed();
    void temPointClosed();
    void arthuntDataLoaded(double delay = 0.3);
    void arthuntDataWinClosed(const BMParams& params);
    void arthuntDataCame(const BMParams& params);
    // A progress count as a whole number: a number without a fraction or a text of digits.
    static std::optional<long long> wholeCount(const platform::JsonValue& value);
    void ghomeLoaded(const BMParams& params);
    void exhibitMapChanged();
    void mapsListChanged();
    void mapSelectorClose();
    // The editor closed and its lists dropped, at every log-in and log-out.
    void forgetUserMaps();
    void mapLoadedHandler();
    void tourRequestCompleted();
    void registrationPointSelected(const BMParams& params);
    void menuOpened(const BMParams& params);
    void menuClosed();
    void homeClick(const std::string& type);
    void bottomClick(const std::string& type);
    void skipSelect();

    // Pages and overlays, for the routers' senders and for tests.
    const std::shared_ptr<RegisterSteps>& registerPage() const { return register_mc; }
    const std::shared_ptr<Home2>& homePage() const { return artHome_; }
    const std::shared_ptr<ObjectsListWithTabs>& galleriesPage() const { return galleries_mc; }
    const std::shared_ptr<GalleryHome>& galleryHomePage() const { return ghome_mc; }
    const std::shared_ptr<ObjectsList>& artistsPage() const { return artists_mc; }
    const std::shared_ptr<ObjectsListWithTabs>& exhibitsPage() const { return exhibits_mc; }
    const std::shared_ptr<ArtistInfo>& artistInfoPage() const { return artistInfo_mc; }
    const std::shared_ptr<ExhibitInfo>& exhibitInfoPage() const { return exhibitInfo_mc; }
    const std::shared_ptr<GalleryInfo>& galleryInfoPage() const { return galleryInfo_mc; }
    const std::shared_ptr<ObjectsList>& worksPage() const { return works_mc; }
    const std::shared_ptr<WorkInfo>& workInfoPage() const { return workInfo_mc; }
    const std::shared_ptr<CalendarList>& calendarPage() const { return calendar_mc; }
    const std::shared_ptr<GuestbookWin>& guestbookPage() const { return guestbook_mc; }
    const std::shared_ptr<Profile>& profilePage() const { return profile_mc; }
    const std::shared_ptr<ObjectsList>& myWorksPage() const { return myWorks_mc; }
    const std::shared_ptr<ObjectsList>& myGalleriesPage() const { return myGalleries_mc; }
    const std::shared_ptr<Notes>& notesPage() const { return notes_mc; }
    const std::shared_ptr<SearchInfo>& searchInfoPage() const { return searchInfo_mc; }
    const std::shared_ptr<Tours>& toursPage() const { return tours_mc; }
    const std::shared_ptr<Search2>& searchPage() const { return search_mc; }
    const std::shared_ptr<GalleriesMap>& mapPage() const { return gmap_mc; }
    const std::shared_ptr<NotesList>& notesListPage() const { return notesList_mc; }
    const std::shared_ptr<GalleriesNearWin>& galleriesNearPage() const { return galleriesNear_mc; }
    const std::shared_ptr<ObjectsList>& myExhibitsPage() const { return myExhibits_mc; }
    const std::shared_ptr<More>& morePage() const { return more_mc; }
    const std::shared_ptr<About>& aboutPage() const { return about_mc; }
    const std::shared_ptr<ObjectsList>& myTourPage() const { return myTour_mc; }
    const std::shared_ptr<ObjectsList>& myInquiriesPage() const { return myInquiries_mc; }
    const std::shared_ptr<TourRequest>& tourRequestPage() const { return tourRequest_mc; }
    const std::shared_ptr<ArthuntData>& arthuntPage() const { return arthuntData_mc; }
    const std::shared_ptr<FakePage>& placeholder(int id) const;
    const std::shared_ptr<TopLX>& topBar() const { return topLX_; }
    const std::shared_ptr<CoverLX>& splash() const { return coverLX_; }
    const std::shared_ptr<WelcomeLX>& bubble() const { return welcomeLX_; }
    const std::shared_ptr<BottomLX>& bottomBar() const { return bottomLX_; }
    const std::shared_ptr<RightMenu>& sidePanel() const { return rightMenu_; }
    const std::shared_ptr<HomeCover>& homeCover() const { return hcover_mc; }
    const std::shared_ptr<FeaturedExhibits>& featuredExhibits() const {
        return featuredExhibits_mc;
    }
    const std::shared_ptr<SelectedForYou2>& selectedForYou() const { return tempInfo_mc; }
    const std::shared_ptr<ArthuntMultiwindows>& arthuntWindows() const { return arthuntWindows_mc; }
    const std::shared_ptr<MapSelector>& mapSelector() const { return mapSelector_mc; }
    const std::shared_ptr<OnBoarding>& onboarding() const { return onboarding_mc; }
    const std::shared_ptr<platform::Container>& premiumLayer() const { return premium_mc; }
    const std::shared_ptr<ImageViewer>& viewer() const { return viewer_mc; }
    const std::shared_ptr<MobileVideoPlayer>& videoPlayer() const { return video_mc; }

protected:
    void connectToDatabase() override;
    void dbConnected() override;
    void coverClick() override;
    void olderPageSteps(int page) override;
    void scrollContentComplete() override;

private:
    // Part of construction: the typed pages and overlays found in the design (made in code when
    // the design lacks one), placed in registry order, and the placeholders.
    void findParts();
    void wire();
    void numberPages();
    // Decides whether this version has been launched before.
    void checkFirstLaunch();
    // A note, a guestbook text or a tour booking is being written.
    bool textBeingWritten() const;
    // Slides a page in for an opener; false when the opener has to stop.
    bool slide(int page, Direction way);
    // The arrival's pop-up by the first rule that applies; the rules after the featured window
    // also run when its answer fails.
    void arrivalPopups();
    void arrivalAfterFeatured();
    // The shown flags of the arrival start again for another login.
    void forgetArrivalOnLoginChange();
    void forgetArrival();
    // The standard top bar after a slide: title picture, question on, home off.
    void standardTop(int title);
    std::string key(const char* section, const char* name) const;
    platform::XmlNode section(const char* name) const;
    // A template of a section with its first "[id]" filled (percent-encoded).
    std::string urlFor(const char* section, const char* name, const platform::JsonValue& id) const;
    platform::JsonValue workRecord(const std::string& path, const platform::JsonValue& id) const;
    void share(const std::string& code, const platform::JsonValue& data);
    void openLink(const std::string& url);
    void playVideo(const std::string& id);

    template <typename T>
    std::shared_ptr<T> part(const char* name, bool optional = false);

    platform::XmlNode conf_;
    int continueAfterLogin_ = -1;
    bool _wrongVersion = false;
    bool _galleryHomeActivated = false;
    bool closingPopups_ = false;
    // The featured window's answer decides this arrival's pop-up.
    bool featuredTookArrival_ = false;
    // The login (its token) the arrival's shown flags belong to.
    std::string arrivalLogin_;
    AppPending pending_;
    std::uint64_t premiumListener_ = 0;
    std::uint64_t invokeListener_ = 0;
    std::shared_ptr<platform::Timer> _geoTimer;
    SocialInfo socialInfo_;
    // Key of the home start's delayed call.
    char homeStartKey_ = 0;
    // Key of the art-hunt announcement's delayed showing.
    char arthuntShowKey_ = 0;
    char featuredShowKey_ = 0;

    std::shared_ptr<TopLX> topLX_;
    std::shared_ptr<CoverLX> coverLX_;
    std::shared_ptr<RegisterSteps> register_mc;
    std::shared_ptr<Home2> artHome_;
    std::shared_ptr<ObjectsListWithTabs> galleries_mc;
    std::shared_ptr<GalleryHome> ghome_mc;
    std::shared_ptr<ObjectsList> artists_mc;
    std::shared_ptr<FakePage> features_mc;
    std::shared_ptr<FakePage> featureInfo_mc;
    std::shared_ptr<ObjectsListWithTabs> exhibits_mc;
    std::shared_ptr<ArtistInfo> artistInfo_mc;
    std::shared_ptr<ExhibitInfo> exhibitInfo_mc;
    std::shared_ptr<GalleryInfo> galleryInfo_mc;
    std::shared_ptr<ObjectsList> works_mc;
    std::shared_ptr<WorkInfo> workInfo_mc;
    std::shared_ptr<CalendarList> calendar_mc;
    std::shared_ptr<FakePage> near_mc;
    std::shared_ptr<GuestbookWin> guestbook_mc;
    std::shared_ptr<Profile> profile_mc;
    std::shared_ptr<ObjectsList> myWorks_mc;
    std::shared_ptr<ObjectsList> myGalleries_mc;
    std::shared_ptr<Notes> notes_mc;
    std::shared_ptr<SearchInfo> searchInfo_mc;
    std::shared_ptr<FakePage> tourInfo_mc;
    std::shared_ptr<Tours> tours_mc;
    std::shared_ptr<Search2> search_mc;
    std::shared_ptr<GalleriesMap> gmap_mc;
    std::shared_ptr<NotesList> notesList_mc;
    std::shared_ptr<GalleriesNearWin> galleriesNear_mc;
    std::shared_ptr<ObjectsList> myExhibits_mc;
    std::shared_ptr<More> more_mc;
    std::shared_ptr<About> about_mc;
    std::shared_ptr<ObjectsList> myTour_mc;
    std::shared_ptr<ObjectsList> myInquiries_mc;
    std::shared_ptr<TourRequest> tourRequest_mc;
    std::shared_ptr<ArthuntData> arthuntData_mc;

    // The base's bubble, bottom bar and side panel, as the art app's classes.
    std::shared_ptr<WelcomeLX> welcomeLX_;
    std::shared_ptr<BottomLX> bottomLX_;
    std::shared_ptr<RightMenu> rightMenu_;
    std::shared_ptr<HomeCover> hcover_mc;
    std::shared_ptr<FeaturedExhibits> featuredExhibits_mc;
    std::shared_ptr<SelectedForYou2> tempInfo_mc;
    std::shared_ptr<ArthuntMultiwindows> arthuntWindows_mc;
    std::shared_ptr<MapSelector> mapSelector_mc;
    std::shared_ptr<OnBoarding> onboarding_mc;
    std::shared_ptr<ImageViewer> viewer_mc;
    std::shared_ptr<MobileVideoPlayer> video_mc;
    std::shared_ptr<platform::Container> premium_mc;

    // The art app's part of the photo road: a progress dialog before the encoding, and the
    // found bubble opening the recognised artwork.
public:
    static constexpr int PROGRESS_DIALOG = 201;
    // Always dismissed together with the first.
    static constexpr int SECOND_PROGRESS_DIALOG = 202;
    // Seconds between the first progress dialog and the encoding, so the dialog is drawn first.
    static constexpr double ENCODING_DELAY = 0.5;

    bool checkDialog(std::shared_ptr<platform::PixelData> photo) override;
    void startEncoding(std::shared_ptr<platform::PixelData> photo);
    void showDialog(const std::string& title, const std::string& message);
    void showAlert(const std::string& title, const std::string& message);
    void closeProgressDialogs() override;
    void bubbleClose() override;

protected:
    std::string serviceHost(const std::string& name) const override;
    void fileSelected() override;
    platform::JsonValue searchMonuByID(const std::string& id) override;
    void addGalleryPoint(const DecodeJob& job) override;

private:
    // Key of the delayed encoding start.
    char encodeStartKey_ = 0;
};
