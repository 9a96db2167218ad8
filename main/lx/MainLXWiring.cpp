/*
 * Connects the pages, bars and overlays to the controller's handlers, in one pass. Pages with the
 * same kind of report share a handler, and a handler that needs to know its source gets an extra
 * argument from the lambda. Pages tested for null may be absent; the others are dereferenced at
 * once, so they must exist before wire runs. Nothing here checks for an earlier run, so wire is to
 * be called once.
 */
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"

// Every report of a page or an overlay that the controller turns into an action. The controller
// never removes these listeners: it lives as long as the process.
void MainLX::wire() {
    listen(*artHome_, BMEvent::POINTS_SELECT, [this](BMParams& p) { homePointSelect(p); });

    listen(*register_mc, BMEvent::STEPS_COMPLETED,
           [this](BMParams& p) { registrationCompleted(p); });
    listen(*register_mc, BMEvent::VERSION_ERROR, [this](BMParams&) { versionError(); });
    // The home page and the registration report version matters through different events, and only
    // the home page's handler receives the report's values.
    listen(*artHome_, BMEvent::VERSION_CONTROL, [this](BMParams& p) { homeVersionControl(p); });
    listen(*register_mc, BMEvent::POINTS_SELECTED,
           [this](BMParams& p) { registrationPointSelected(p); });

    // Both optional overlays lead to the same select and close handlers, so whichever exists
    // behaves alike.
    if (tempInfo_mc) {
        listen(*tempInfo_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { temPointSelect(p); });
        listen(*tempInfo_mc, BMEvent::WIN_CLOSE, [this](BMParams&) { temPointClosed(); });
    }
    if (featuredExhibits_mc) {
        listen(*featuredExhibits_mc, BMEvent::POINTS_SELECT,
               [this](BMParams& p) { temPointSelect(p); });
        listen(*featuredExhibits_mc, BMEvent::WIN_CLOSE, [this](BMParams&) { temPointClosed(); });
        // Only the featured exhibits report the outcome of loading, and success and failure have
        // separate handlers.
        listen(*featuredExhibits_mc, BMEvent::INFO_LOADED, [this](BMParams&) { temInfoLoaded(); });
        listen(*featuredExhibits_mc, BMEvent::INFO_FAILED, [this](BMParams&) { temInfoFailed(); });
    }
    listen(*mapSelector_mc, BMEvent::INFO_CHANGED, [this](BMParams&) { mapsListChanged(); });
    listen(*mapSelector_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { mapPointSelect(p); });
    listen(*mapSelector_mc, BMEvent::WIN_CLOSE, [this](BMParams&) { mapSelectorClose(); });

    for (const char* type : {"like", "map", "config", "info"}) {
        // The type is captured by value, since the loop variable is gone when the event fires. The
        // pointer itself stays valid because it points to a string literal.
        listen(*bottomLX_, type, [this, type](BMParams&) { bottomClick(type); });
    }

    listen(*ghome_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { ghomePointSelect(p); });
    listen(*ghome_mc, BMEvent::INFO_LOADED, [this](BMParams& p) { ghomeLoaded(p); });
    // The gallery cover's closing needs nothing from the controller.
    listen(*ghome_mc, BMEvent::WIN_CLOSE, [](BMParams&) {});

    // The top bar uses the gallery cover's router, so a code added for one of them also acts for
    // the other.
    listen(*topLX_, BMEvent::POINTS_SELECT, [this](BMParams& p) { ghomePointSelect(p); });
    listen(*topLX_, BMEvent::OPEN_MENU, [this](BMParams& p) { menuOpened(p); });
    listen(*topLX_, BMEvent::CLOSE_MENU, [this](BMParams&) { menuClosed(); });
    for (const char* type : {Top::HOME, TopLX::LIKE, TopLX::BOT, TopLX::PROFILE}) {
        listen(*topLX_, type, [this, type](BMParams&) { homeClick(type); });
    }
    // Shares the top bar's avatar through IndexLX, so code without access to the controller can
    // reach it.
    IndexLX::USER_TINY_AVATAR = topLX_->avatar();

    listen(*calendar_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { calendarPointSelect(p); });

    // The pages have different classes, so they are held as plain dispatchers for the loop. A page
    // added here also needs a branch for its type in listPointSelect, or its rows do nothing.
    const std::shared_ptr<platform::EventDispatcher> lists[] = {
        galleries_mc, myGalleries_mc, myExhibits_mc, myTour_mc, myInquiries_mc, artists_mc,
        exhibits_mc,  search_mc,      features_mc,   works_mc,  myWorks_mc};
    for (const auto& list : lists) {
        listen(*list, BMEvent::POINTS_SELECT,
               [this](BMParams& p) { listPointSelect(p, BMEvent::POINTS_SELECT); });
    }
    // My tour is registered a second time for its pins. The second argument is what lets the
    // router tell a pin from a row.
    listen(*myTour_mc, BMEvent::PIN_SELECT,
           [this](BMParams& p) { listPointSelect(p, BMEvent::PIN_SELECT); });

    // Tour rows hand their report to listClick directly, bypassing the list router.
    listen(*tours_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { listClick(&p); });
    listen(*tourRequest_mc, BMEvent::STEPS_COMPLETED,
           [this](BMParams&) { tourRequestCompleted(); });
    listen(*profile_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { profilePointSelect(p); });
    listen(*galleryInfo_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { ginfoPointSelect(p); });
    listen(*more_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { morePointSelect(p); });

    // The art hunt page reports in the manner of the lists, so it reuses their router.
    listen(*arthuntData_mc, BMEvent::POINTS_SELECT,
           [this](BMParams& p) { listPointSelect(p, BMEvent::POINTS_SELECT); });
    // MISC has no fixed meaning: from the art hunt page it leads to the closing handler, from the
    // work page further down to arthuntDataCame. Check the sender before reusing it.
    listen(*arthuntData_mc, BMEvent::MISC, [this](BMParams& p) { arthuntDataWinClosed(p); });
    listen(*arthuntData_mc, BMEvent::INFO_LOADED, [this](BMParams&) { arthuntDataLoaded(); });

    listen(*artistInfo_mc, BMEvent::POINTS_SELECT,
           [this](BMParams& p) { artistInfoPointSelect(p); });
    listen(*tourInfo_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { tourInfoPointSelect(p); });

    listen(*exhibitInfo_mc, BMEvent::POINTS_SELECT,
           [this](BMParams& p) { exhibitInfoPointSelect(p); });
    listen(*exhibitInfo_mc, BMEvent::MAP_LOADED, [this](BMParams&) { exhibitMapChanged(); });
    // The result of needToLogin is dropped here. The routers use that same result to stop an
    // action.
    listen(*exhibitInfo_mc, BMEvent::NEED_TO_LOGIN, [this](BMParams&) { needToLogin(); });

    listen(*workInfo_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { workInfoPointSelect(p); });
    listen(*workInfo_mc, BMEvent::NEED_TO_LOGIN, [this](BMParams&) { needToLogin(); });
    listen(*workInfo_mc, BMEvent::MISC, [this](BMParams& p) { arthuntDataCame(p); });

    listen(*near_mc, BMEvent::MAP_LOADED, [this](BMParams&) { mapLoadedHandler(); });
    // Pins of the near page and of the gallery map lead to one handler, so a change to it affects
    // both maps.
    listen(*near_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { mapPinSelected(p); });

    listen(*gmap_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { mapPinSelected(p); });
    listen(*gmap_mc, BMEvent::NEED_TO_LOGIN, [this](BMParams&) { needToLogin(); });
    // Sharing from the map goes through the handler that also serves the map selector, so it has
    // to cope with reports from both.
    listen(*gmap_mc, BMEvent::SHARE_CONTENT, [this](BMParams& p) { mapPointSelect(p); });
    // "Go to map" of the new-places alert, which the map page raises while another page shows.
    listen(*gmap_mc, BMEvent::SELF_OPEN, [this](BMParams&) { goGalleryMap(); });

    listen(*galleriesNear_mc, BMEvent::POINTS_SELECT,
           [this](BMParams& p) { galleriesNearHandler(p); });

    // The home cover may be absent. Closing it counts as a step back to the home page.
    if (hcover_mc) {
        listen(*hcover_mc, BMEvent::CLOSE_POPUP, [this](BMParams&) { goHome(Direction::Back); });
    }
    if (onboarding_mc) {
        listen(*onboarding_mc, BMEvent::POINTS_SELECT, [this](BMParams&) { skipSelect(); });
    }
}
