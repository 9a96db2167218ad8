/*
 * Ties design symbols to C++ classes for the whole shell. registerAll lets four other registries
 * add their classes and then hands the library a factory for each name of its own.
 * addMissingSymbols writes a small design text for the listed pages that have no symbol and loads
 * it into the same library. That text names its classes, so their bindings have to be in place by
 * the time such a symbol is built. What both methods change lives in the library passed in.
 */
#include "main/lx/ShellClasses.h"

#include "main/lx/AccountClasses.h"
#include "main/lx/ArtHuntInfo.h"
#include "main/lx/PurchaseClasses.h"
#include "main/lx/ToolkitBaseClasses.h"
#include "main/lx/ToolkitWidgetClasses.h"

#include <string>
#include <vector>

#include "main/BottomLX.h"
#include "main/Credits.h"
#include "main/GalleryLX.h"
#include "main/How.h"
#include "main/InfoLX.h"
#include "main/PhotoMenu.h"
#include "main/RightMenu.h"
#include "main/WorldMap.h"
#include "main/WorldMapLX.h"
#include "main/lx/ArtCalendar.h"
#include "main/lx/ArthuntRedeem.h"
#include "main/lx/FeatureInfo.h"
#include "main/lx/GalleriesMapExternalTabs.h"
#include "main/lx/HomePopup.h"
#include "main/lx/IndexLX.h"
#include "main/lx/InquiryListPoint.h"
#include "main/lx/InterestedPanel.h"
#include "main/lx/MainLX.h"
#include "main/lx/MapLX.h"
#include "main/lx/MapSelector.h"
#include "main/lx/MyInquiriesList.h"
#include "main/lx/MyTourList.h"
#include "main/lx/SelectedForYou.h"
#include "main/lx/TourInfo.h"
#include "main/lx/TourRequestWin.h"
#include "platform/design/DesignLibrary.h"
#include "ui/BMDynamicSprite.h"

namespace {

struct Binding {
    const char* className;
    // Whether the stand-in symbol shows the page look (pages) or nothing (overlays).
    bool page;
};

const std::vector<Binding>& standIns() {
    static const std::vector<Binding> bindings = {{"RegisterSteps", true},
                                                  {"Home2", true},
                                                  {"ObjectsListWithTabs", true},
                                                  {"ObjectsList", true}};
    return bindings;
}

// Registers T under name with a factory that makes a new shared object at each call, so T needs a
// constructor without arguments. The compiler cannot check the text against T: a misspelt name
// compiles and leaves the design's class name unbound.
template <typename T>
void bind(platform::DesignLibrary& library, const char* name) {
    library.registerClass(name, [] { return std::make_shared<T>(); });
}

}  // namespace

// Each name must equal the class name in the design, letter for letter. A new page or overlay
// needs its header above and a line here.
void ShellClasses::registerAll(platform::DesignLibrary& library) {
    // The toolkit's parts that the pages and the controller place.
    ToolkitBaseClasses::registerAll(library);
    ToolkitWidgetClasses::registerAll(library);
    AccountClasses::registerAll(library);
    PurchaseClasses::registerAll(library);
    bind<IndexLX>(library, "IndexLX");
    bind<MainLX>(library, "MainLX");
    bind<TopLX>(library, "TopLX");
    bind<TopMenuLX>(library, "TopMenuLX");
    bind<TopSubMenuLX>(library, "TopSubMenuLX");
    bind<CoverLX>(library, "CoverLX");
    bind<RegisterSteps>(library, "RegisterSteps");
    bind<Home2>(library, "Home2");
    bind<ObjectsListWithTabs>(library, "ObjectsListWithTabs");
    bind<GalleryHome>(library, "GalleryHome");
    bind<GalleryCover>(library, "GalleryCover");
    bind<ObjectsList>(library, "ObjectsList");
    bind<ListPoint>(library, "ListPoint");
    bind<InquiryListPoint>(library, "InquiryListPoint");
    bind<ArtistInfo>(library, "ArtistInfo");
    bind<ExhibitInfo>(library, "ExhibitInfo");
    bind<GalleryInfo>(library, "GalleryInfo");
    bind<WorkInfo>(library, "WorkInfo");
    bind<InterestedPanel>(library, "InterestedPanel");
    bind<CalendarList>(library, "CalendarList");
    bind<GuestbookWin>(library, "GuestbookWin");
    bind<Profile>(library, "Profile");
    bind<Notes>(library, "Notes");
    bind<SearchInfo>(library, "SearchInfo");
    bind<FeatureInfo>(library, "FeatureInfo");
    bind<TourInfo>(library, "TourInfo");
    bind<ArtCalendar>(library, "ArtCalendar");
    bind<HomePopup>(library, "HomePopup");
    bind<Tours>(library, "Tours");
    bind<Search2>(library, "Search2");
    bind<GalleriesMap>(library, "GalleriesMap");
    bind<MapLX>(library, "MapLX");
    bind<GalleriesMapExternalTabs>(library, "GalleriesMapExternalTabs");
    bind<NotesList>(library, "NotesList");
    bind<GalleriesNearWin>(library, "GalleriesNearWin");
    bind<More>(library, "More");
    bind<About>(library, "About");
    bind<MyTourList>(library, "MyTourList");
    bind<MyInquiriesList>(library, "MyInquiriesList");
    bind<TourRequest>(library, "TourRequest");
    bind<TourRequestWin>(library, "TourRequestWin");
    bind<ArthuntData>(library, "ArthuntData");
    bind<ArthuntRedeem>(library, "ArthuntRedeem");
    bind<WelcomeLX>(library, "WelcomeLX");
    bind<BottomLX>(library, "BottomLX");
    // The older guide's monument pages, which only the base controller places.
    bind<Gallery>(library, "Gallery");
    bind<GalleryLX>(library, "GalleryLX");
    bind<Info>(library, "Info");
    bind<InfoLX>(library, "InfoLX");
    bind<Credits>(library, "Credits");
    bind<WorldMap>(library, "WorldMap");
    bind<WorldMapLX>(library, "WorldMapLX");
    bind<RightMenu>(library, "RightMenu");
    // The older guide's overlays, for the base controller's own screens.
    bind<PhotoMenu>(library, "PhotoMenu");
    bind<How>(library, "How");
    bind<HomeCover>(library, "HomeCover");
    bind<FeaturedExhibits>(library, "FeaturedExhibits");
    bind<SelectedForYou2>(library, "SelectedForYou2");
    bind<SelectedForYou>(library, "SelectedForYou");
    bind<ArtHuntInfo>(library, "ArtHuntInfo");
    bind<ArthuntMultiwindows>(library, "ArthuntMultiwindows");
    bind<MapSelector>(library, "MapSelector");
    bind<MapSelectorWindow>(library, "MapSelectorWindow");
    bind<MapSelectorExhibitsList>(library, "MapSelectorExhibitsList");
    bind<MapSelectorInputWindow>(library, "MapSelectorInputWindow");
    bind<BMDynamicSprite>(library, "BMDynamicSprite");
    bind<OnBoarding>(library, "OnBoarding");
}

void ShellClasses::addMissingSymbols(platform::DesignLibrary& library) {
    std::string text = "<design>";
    bool any = false;
    for (const Binding& binding : standIns()) {
        if (library.hasSymbol(binding.className)) continue;
        any = true;
        const std::string name = binding.className;
        text += "<symbol name=\"" + name + "\" class=\"" + name + "\">";
        // The instance is named look_mc because StandInPage looks for its title and scales its
        // look under that name. Without a StandInLook symbol the page still gets its symbol, only
        // an empty one. If Home2 alone is missing, the text holds a single symbol named Home2 of
        // class Home2.
        if (binding.page && library.hasSymbol("StandInLook")) {
            text += "<instance name=\"look_mc\" symbol=\"StandInLook\"/>";
        }
        text += "</symbol>";
    }
    text += "</design>";
    // With no symbol missing the text is an empty design, so the load is skipped.
    if (any) library.loadText(text, "stand-in pages", {});
}
