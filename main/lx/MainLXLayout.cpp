/*
 * Sizes and places everything the app can show for one screen, then sets the bars each time a page
 * is opened. resizeMe derives a single scale from the width and hands it to overlays, bars and
 * pages, gives the personal lists their empty views, and finally hides the registered pages and
 * tells them the slide width. pageDefaults runs the base class's version first and then adjusts
 * the bottom bar, the side panel and Home for the target page.
 */
#include "main/ScreenLayout.h"
#include "main/lx/MainLX.h"
#include "main/lx/PremiumInfo.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "ui/ImagesLoader.h"

// The one layout pass of the run: every page and overlay is laid out for the screen, scale =
// width / the design width, and every registered page is left invisible until the navigator
// slides it in.
void MainLX::resizeMe(double width, double height) {
    const double scale = ScreenLayout::scaleFor(width);
    // No picture is ever shown larger than the screen, so the cache keeps none larger.
    ImagesLoader::setLargestPictureSize(static_cast<int>(width), static_cast<int>(height));
    // The top bar receives the height in design units here, unlike the overlays and pages below,
    // which get screen sizes together with the scale.
    topLX_->init(ScreenLayout::toUnits(height, scale));

    const std::pair<ObjectsList*, const char*> emptyViews[] = {
        {myExhibits_mc.get(), "emptyMyExhibits"},
        {myGalleries_mc.get(), "emptyMyGalleries"},
        {myTour_mc.get(), "emptyMyTour"},
        {myWorks_mc.get(), "emptyMyArtwork"},
        {myInquiries_mc.get(), "emptyMyInquiries"}};
    for (const auto& [list, symbol] : emptyViews) {
        auto view = platform::DesignLibrary::instance().build(symbol);
        // A symbol the library cannot build is replaced by an empty container, so each list still
        // receives a view and simply shows nothing when it is empty.
        if (!view) view = std::make_shared<platform::Container>();
        view->setName(symbol);
        list->setEmptyLabel(view);
    }

    welcome_mc->resizeMe(width, height, scale);
    coverLX_->resizeMe(width, height, scale);
    bottom_mc->resizeMeLX(width, height, scale);
    right_mc->resizeMe(width, height, scale);
    topLX_->resizeMe(width, height);
    video_mc->resizeMe(width, height, scale);

    // The null entry marks the point at which the art-hunt windows are laid out, since they are
    // initialised through their own member and not through this array. Every other entry must be
    // non-null, because the loop would take a missing page for that marker and initialise the
    // windows again.
    IHScrollPage* const pagesInOrder[] = {
        home_mc.get(),        ghome_mc.get(),       artists_mc.get(),
        works_mc.get(),       myWorks_mc.get(),     features_mc.get(),
        galleries_mc.get(),   arthuntData_mc.get(), nullptr /* art-hunt windows */,
        tours_mc.get(),       tourRequest_mc.get(), myGalleries_mc.get(),
        myExhibits_mc.get(),  myTour_mc.get(),      myInquiries_mc.get(),
        notes_mc.get(),       exhibits_mc.get(),    search_mc.get(),
        exhibitInfo_mc.get(), gmap_mc.get(),        featureInfo_mc.get(),
        artistInfo_mc.get(),  tourInfo_mc.get(),    workInfo_mc.get(),
        galleryInfo_mc.get(), more_mc.get(),        about_mc.get(),
        searchInfo_mc.get(),  calendar_mc.get(),    near_mc.get(),
        guestbook_mc.get(),   profile_mc.get(),     galleriesNear_mc.get(),
        register_mc.get(),    notesList_mc.get()};
    for (IHScrollPage* registered : pagesInOrder) {
        if (registered) {
            registered->init(width, height, height, scale);
        } else {
            arthuntWindows_mc->init(width, height, height, scale);
        }
    }
    viewer_mc->init(width, height, height, scale);
    // The members tested for null here and below may be absent in a run; the others are used
    // without a test and must exist before this pass.
    if (onboarding_mc) onboarding_mc->init(width, height, height, scale);
    mapSelector_mc->init(width, height, height, scale);

    if (hcover_mc) hcover_mc->resizeMe(width, height, scale);
    if (tempInfo_mc) tempInfo_mc->init(width, height, height, scale);
    if (featuredExhibits_mc) featuredExhibits_mc->init(width, height, height, scale);
    PremiumInfo::getInstance()->init(width, height, height, scale);

    if (lpreloader_mc) {
        // The background is stretched to the full screen, while the title keeps its proportions by
        // taking the same scale both ways.
        if (auto background = platform::findChild(*lpreloader_mc, "bg_mc")) {
            background->setWidth(width);
            background->setHeight(height);
        }
        if (auto title = platform::findChild(*lpreloader_mc, "title_mc")) {
            title->setScaleX(scale);
            title->setScaleY(scale);
            // The title is drawn around its own centre.
            title->setX(width / 2);
            // On a 640 by 960 screen the title sits at (320, 480).
            title->setY(height / 2);
        }
    }
    currentSize_ = {width, height, scale};

    for (const auto& registered : hscrollMovies_) {
        registered->setPageVisible(false);
        // The scroll width is the full screen width, the distance between a page on screen and one
        // just outside it.
        registered->setScrollW(width);
    }

    if (trace_txt) {
        // The position is multiplied in place, so a second pass would scale it again: at scale 2
        // an x of 10 becomes 20, then 40.
        trace_txt->setX(trace_txt->x() * scale);
        trace_txt->setY(trace_txt->y() * scale);
        trace_txt->setScaleX(scale);
        trace_txt->setScaleY(scale);
        trace_txt->setTouchable(false);
    }
    // Read after the gallery home has been initialised in the loop above, and passed on so that
    // the welcome overlay uses the same camera point.
    const platform::Point camera = ghome_mc->getCameraPosition();
    welcome_mc->setCameraPosition(camera.x, camera.y);
}

void MainLX::pageDefaults(int target, const std::string& title) {
    Main::pageDefaults(target, title);
    // The base class has already applied its own defaults, so these settings have the last word on
    // the bottom bar.
    bottom_mc->enableMyButton(target != PageId::HOME);
    bottom_mc->enableInfoButton(target != PageId::REGISTER);
    // The side panel shows on page 0 only when Home has extra information, which it never has.
    if (target != PageId::REGISTER || !home_mc->hasAdditionalInfo()) right_mc->hideMe();
    home_mc->moreReset();
}
