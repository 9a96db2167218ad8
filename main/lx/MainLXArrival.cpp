#include "main/Index.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/PremiumInfo.h"
#include "platform/time/FrameLoop.h"

using platform::JsonValue;

// The arrival at Home and the return to the account screen, the login gate and the end of the
// account step and of the first-launch carousel.

void MainLX::goHome(Direction way) {
    forgetArrivalOnLoginChange();
    if (hcover_mc && !IndexLX::TOKEN.empty() && hcover_mc->showMe()) {
        // Once per login the cover comes first; its closing opens Home again, going back.
        arthuntData_mc->setWasLaunched(false);
        return;
    }
    if (hscroll_ == PageId::HOME) return;
    artHome_->setWasLaunched(true);
    if (!slide(PageId::HOME, way)) return;
    topLX_->titleNum(-1);
    topLX_->enableAvatar(true, TopLX::CENTER);
    topLX_->enableHomeButton(false);
    topLX_->enableBackButton(false);
    topLX_->listButton2(true);
    topLX_->setSubMode(false);
    galleries_mc->setParam("paid", 1);
    artHome_->showMap(HSCROLL_TIME);
    near_mc->showGalleries(true);
    _galleryHomeActivated = false;

    arrivalPopups();

    if (IndexLX::LOCAL_MODE) {
        geoData_.latitude = 40.785091;
        geoData_.longitude = -73.968285;
        geoData_.inited = true;
        artHome_->enableGeoSensitive(true);
    }
}

void MainLX::arrivalPopups() {
    // At most one arrival pop-up, by the first rule that applies.
    featuredTookArrival_ = false;
    const bool featuredMissing = featuredExhibits_mc && !featuredExhibits_mc->dataLoaded();
    if (featuredMissing) {
        featuredExhibits_mc->setShowDelay(1.2 * HSCROLL_TIME);
        featuredExhibits_mc->build(key("home", "featured-exhibit"));
        // Its "info-loaded" shows it; its "info-failed" goes on with the rules after it.
        if (!featuredExhibits_mc->lastAnswerFailed()) {
            featuredTookArrival_ = true;
            return;
        }
    } else if (featuredExhibits_mc && !featuredExhibits_mc->wasLaunched()) {
        featuredExhibits_mc->setWasLaunched(true);
        featuredExhibits_mc->showMe(1.2 * HSCROLL_TIME);
        return;
    }
    arrivalAfterFeatured();
}

void MainLX::arrivalAfterFeatured() {
    const bool signedIn = !IndexLX::TOKEN.empty();
    if (tempInfo_mc && !tempInfo_mc->wasLaunched() && !tempInfo_mc->checkPass() && signedIn) {
        tempInfo_mc->build(key("selected-for-you", "src"));
        tempInfo_mc->showMe(1.2 * HSCROLL_TIME);
        tempInfo_mc->setWasLaunched(true);
        return;
    }
    // Also where no pop-up applies: a game not announced yet is announced (the step runs once).
    temPointClosed();
}

void MainLX::temInfoFailed() {
    if (!featuredTookArrival_) return;
    featuredTookArrival_ = false;
    if (closingPopups_ || hscroll_ != PageId::HOME) return;
    arrivalAfterFeatured();
}

void MainLX::forgetArrivalOnLoginChange() {
    if (IndexLX::TOKEN == arrivalLogin_) return;
    arrivalLogin_ = IndexLX::TOKEN;
    forgetArrival();
}

void MainLX::forgetArrival() {
    if (featuredExhibits_mc) featuredExhibits_mc->setWasLaunched(false);
    arthuntData_mc->setWasLaunched(false);
    artHome_->enableGameButton(false);
}

void MainLX::goRegistration(LogOut logOut, Direction way) {
    if (hscroll_ == PageId::REGISTER) {
        // The account page stays on screen while the home cover runs after a login; a log-out
        // then must still take effect.
        if (logOut == LogOut::No || IndexLX::TOKEN.empty()) return;
        if (hcover_mc) hcover_mc->hideMe();
    } else if (!slide(PageId::REGISTER, way)) {
        return;
    }
    register_mc->build(section("register"), logOut == LogOut::Yes);
    // A visit without a change of login keeps what the arrival has shown, so a guest who
    // declines the account page is not greeted again; a sign-in is noticed at the next arrival.
    if (logOut == LogOut::Yes) {
        arrivalLogin_ = IndexLX::TOKEN;
        forgetArrival();
        if (tempInfo_mc) tempInfo_mc->setWasLaunched(false);
        if (hcover_mc) hcover_mc->reset();
        artHome_->reset();
        profile_mc->reset();
        exhibitInfo_mc->reset();
        gmap_mc->setSection(0);
        forgetUserMaps();
    }
    removeGeo();
    topLX_->titleNum(-1);
    topLX_->enableQuestionButton(true);
    topLX_->enableHomeButton(false);
    if (topLX_->visible()) topLX_->hideMe();
    if (bottomLX_->visible()) bottomLX_->hideMe();
}

bool MainLX::needToLogin() {
    if (!IndexLX::TOKEN.empty()) return false;
    continueAfterLogin_ = hscroll_;
    listClick(nullptr, "log-in");
    return true;
}

void MainLX::registrationCompleted(const BMParams& params) {
    topLX_->setLoggedIn(params.isTrue("finished"));
    topLX_->showMe();
    if (!IndexLX::TOKEN.empty()) {
        PremiumInfo::getInstance()->setConfig(conf_.childText("server"), section("purchases"));
        workInfo_mc->reset();
        // One user's likes and maps never show to the next.
        exhibitInfo_mc->reset();
        forgetUserMaps();
    }
    const Direction back = Direction::Back;
    if (params.isTrue("continue_case") && continueAfterLogin_ > -1) {
        switch (continueAfterLogin_) {
            case PageId::GALLERY_HOME:
                goGalleryHome(std::nullopt, back);
                break;
            case PageId::EXHIBIT_INFO:
                goExhibitInfo({}, back);
                break;
            case PageId::GALLERY_INFO:
                goGalleryInfo({}, std::nullopt, back);
                break;
            case PageId::WORK_INFO:
                goWorkInfo(std::nullopt, back);
                break;
            case PageId::TOURS:
                goTours(back);
                break;
            case PageId::MAP:
                goGalleryMap(0, -1, -1, back);
                break;
            default:
                goHome();
                break;
        }
    } else {
        goHome();
    }
    continueAfterLogin_ = -1;
    // The delayed call is keyed on the timer holder so that the bar's and pages' own tweens
    // never cancel it; it runs even when another login step follows.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    platform::DelayedCall::call(&homeStartKey_, HOME_START_DELAY * 1000, [this, alive] {
        if (!alive.expired()) addGeo();
    });
}

void MainLX::skipSelect() {
    if (onboarding_mc) {
        onboarding_mc->destroy();
        onboarding_mc->hideMe();
        if (onboarding_mc->parent() == this) removeChild(*onboarding_mc);
        onboarding_mc.reset();
    }
    if (SKIP_LOGIN) {
        register_mc->build(section("register"));
        BMParams guest;
        guest.set("finished", false);
        registrationCompleted(guest);
    } else {
        goRegistration();
    }
}
