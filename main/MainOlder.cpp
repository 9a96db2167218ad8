/*
 * Connects the older guide's pages and bars to the controller and decides where each button or
 * menu entry leads. wireOlderScreens() attaches the listeners and gives the pages their numbers;
 * after that hscroll_ says which page is current, and the handlers branch on it. Navigation by
 * back button or menu is refused while hscrolling_ is set. hscrollHistory_ holds page numbers as
 * text.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "main/BMEvent.h"
#include "main/Main.h"
#include "platform/design/DesignChild.h"
#include "platform/device/Application.h"
#include "platform/device/Services.h"
#include "platform/display/TextField.h"
#include "platform/pixels/Base64.h"

using platform::JsonValue;

// The older guide's handlers: what the base controller does with the reports of its home, world
// map, photo list, info and credits pages, its side panel and its slideshow.

IOlderHome* Main::olderHome() const {
    // Gives null when there is no home clip or it is of another kind, so callers test the result
    // before use.
    return dynamic_cast<IOlderHome*>(home_mc.get());
}

void Main::wireOlderScreens() {
    // The stored listener id keeps the bubble handler from being attached twice if wiring runs
    // again.
    if (welcome_mc && !bubbleListener_) {
        bubbleListener_ = welcome_mc->addEventListener(BMEvent::BUBBLE_CLOSE,
                                                       [this](platform::Event&) { bubbleClose(); });
    }
    if (bottom_mc) {
        listen(*bottom_mc, Bottom::CAMERA, [this](BMParams&) { cameraClick(); });
        listen(*bottom_mc, Bottom::MY, [this](BMParams&) { myClick(); });
        listen(*bottom_mc, Bottom::INFO, [this](BMParams&) { infoClick(); });
        listen(*bottom_mc, BMEvent::CANCEL_LOADING, [this](BMParams&) { cancelClick(); });
    }
    if (olderHome()) {
        listen(*home_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { homePointSelect(p); });
        listen(*home_mc, BMEvent::INFO_LOADED, [this](BMParams&) { homeInfoLoaded(); });
    }
    wireMonumentPages();
    // The casts leave null for pages that are absent or do not scroll horizontally, and the loop
    // passes over those.
    const std::pair<IHScrollPage*, int> numbers[] = {
        {dynamic_cast<IHScrollPage*>(home_mc.get()), OLDER_HOME},
        {dynamic_cast<IHScrollPage*>(map_mc.get()), OLDER_MAP},
        {dynamic_cast<IHScrollPage*>(gallery_mc.get()), OLDER_PHOTOS},
        {dynamic_cast<IHScrollPage*>(info_mc.get()), OLDER_INFO},
        {dynamic_cast<IHScrollPage*>(credits_mc.get()), OLDER_CREDITS},
        {dynamic_cast<IHScrollPage*>(city_mc.get()), OLDER_CITY}};
    for (const auto& [page, number] : numbers) {
        if (page) page->setHscrollID(number);
    }
    if (auto* city = dynamic_cast<IHScrollPage*>(city_mc.get())) city->setHidden(true);
}

void Main::olderPageSteps(int page) {
    if (bottom_mc) {
        // Each button is disabled on the page it leads to: myClick() goes to the map and
        // infoClick() to the home page.
        bottom_mc->enableMyButton(page != OLDER_MAP);
        bottom_mc->enableInfoButton(page != OLDER_HOME);
    }
    IOlderHome* home = olderHome();
    if (page == OLDER_HOME && home && home->hasAdditionalInfo()) {
        showSidePanel();
    } else {
        hideSidePanel();
    }
    if (home) home->moreReset();
}

void Main::backClick() {
    if (hscrolling_) return;
    if (hscroll_ == OLDER_CITY) {
        goMap();
    } else if (hscroll_ != OLDER_INFO) {
        goHome();
        top_mc->enableQuestionButton(true);
        top_mc->enableBackButton(false);
    } else if (olderHome() && olderHome()->moreSelected()) {
        goHome();
    } else {
        goMy();
    }
    // Going back starts a fresh history, whichever branch was taken.
    hscrollHistory_.clear();
}

void Main::listClick(const BMParams* params, const std::string& codeArgument,
                     const JsonValue& data) {
    if (hscrolling_) return;
    // With params, "code" wins over "id", and neither gives an empty string; codeArgument counts
    // only when params is null. A code not listed below does nothing.
    const std::string code =
        params ? params->string("code").value_or(params->string("id").value_or("")) : codeArgument;
    if (code == "home") {
        goHome();
    } else if (code == "map") {
        goMap();
    } else if (code == "my-monu") {
        // An empty photo list is answered with a bubble, and the current page stays.
        if (photoListEmpty()) {
            showBubble(Welcome::NO_PHOTOS);
        } else {
            goMy();
        }
    } else if (code == "how") {
        goHow();
    } else if (code == "credits") {
        goCredits();
    } else if (code == "logout") {
        quit();
    }
}

void Main::quit() {
    platform::Services::application()->exit();
}

void Main::infoClick() {
    goHome();
}

void Main::myClick() {
    goMap();
}

void Main::showCreditsError() {
    showBubble(Welcome::CREDITS_ERROR);
}

void Main::bubbleClose() {
    // Closing any other bubble has no effect; only the one for a found match leads on to the info
    // page.
    if (!welcome_mc || welcome_mc->state() != Welcome::FOUND) return;
    goInfo();
    // Done after goInfo(), so the last match is still in place while that call runs.
    keepLastMatch(JsonValue());
}

void Main::homeInfoLoaded() {
    IOlderHome* home = olderHome();
    // The information can arrive after the user has moved on, so the panel opens only if home is
    // still the current page.
    if (home && home->hasAdditionalInfo() && hscroll_ == OLDER_HOME) showSidePanel();
}

void Main::howClosed(const BMParams& params) {
    // Closing by way of the history drops its last entry; any other closing records the current
    // page. With hscroll_ at 2, {"0"} becomes {"0", "2"}.
    if (params.isTrue("backHistory")) {
        if (!hscrollHistory_.empty()) hscrollHistory_.pop_back();
    } else {
        hscrollHistory_.push_back(std::to_string(hscroll_));
    }
}

void Main::pauseScreens(bool paused) {
    if (IOlderHome* home = olderHome()) home->setPaused(paused);
    pauseCredits(paused);
}

std::string Main::serviceHost(const std::string& name) const {
    if (name == "image-search-host") return IMAGE_SEARCH_HOST;
    if (name == "recognition-host") return RECOGNITION_HOST;
    if (name == "visual-search-host") return VISUAL_SEARCH_HOST;
    if (name == "monument-host") return MONUMENT_HOST;
    // An unknown name gives an empty string, which callers must be ready for.
    return {};
}

void Main::traceStr(const std::string& value) {
    if (!trace_txt) return;
    trace_txt->setText(trace_txt->text() + value + "\n");
    // Read after the text is set, because the furthest scroll position depends on the new content;
    // this keeps the latest line in view.
    trace_txt->setScrollV(trace_txt->maxScrollV());
}
