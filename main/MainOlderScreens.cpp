#include <cctype>

#include "main/BMEvent.h"
#include "main/Main.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/pixels/Base64.h"

using platform::JsonValue;

// The base controller's dealings with its older screens: what it hands them, what it reads of
// them, and the older layout.

bool Main::photoListEmpty() const {
    auto* photos = dynamic_cast<IHScrollPage*>(gallery_mc.get());
    return !photos || photos->isEmpty();
}

void Main::showSidePanel() {}

void Main::hideSidePanel() {}

void Main::pauseCredits(bool paused) {}

bool Main::photoMenuShown() {
    return false;
}

bool Main::worldMapInfoLoaded() const {
    return false;
}

void Main::stopWorldMap() {}

void Main::showInfoPreloader() {}

void Main::showOnInfo(const JsonValue& record, const std::shared_ptr<platform::Bitmap>& picture) {}

void Main::goMap(std::optional<int> pin) {
    if (hscroll_ == OLDER_MAP) return;
    scrollContent(OLDER_MAP);
}

void Main::goHow(bool inHistory) {
    hscrollHistory_.push_back("how");
}

void Main::homePointSelect(const BMParams& params) {
    const auto* picture = params.get<std::shared_ptr<platform::Bitmap>>("bmp");
    showOnInfo(params.json("obj"), picture ? *picture : nullptr);
    goInfo();
}

void Main::rightPointSelect(const BMParams& params) {
    IOlderHome* home = olderHome();
    if (!home) return;
    const std::string code = params.string("code").value_or("");
    const JsonValue record = home->additionalRecord();
    if (code == "map") {
        goMap(record["id"].isNumber() ? std::optional<int>(record["id"].asInt()) : std::nullopt);
    } else if (code == "visit") {
        showOnInfo(record, home->additionalPicture());
        goInfo();
        home->setMoreSelected(true);
    }
}

void Main::mapLoaded() {}

void Main::mapPinSelect(const BMParams& params) {}

void Main::galleryPointSelect(const BMParams& params) {}

void Main::galleryImageLoaded(const BMParams& params) {}

void Main::addGalleryPoint(const DecodeJob& job) {}

JsonValue Main::searchMonuByID(const std::string& id) {
    return {};
}

JsonValue Main::searchMonuByString(const std::string& name) const {
    return {};
}

void Main::resizeMe(double width, double height) {
    const double scale = width / 640;
    if (top_mc) {
        top_mc->init(height / scale);
        top_mc->resizeMe(width, height);
    }
    if (cover_mc) cover_mc->resizeMe(width, height, scale);
    if (bottom_mc) bottom_mc->resizeMe(width, height);
    if (welcome_mc) welcome_mc->resizeMe(width, height, bottom_mc ? bottom_mc->scale() : scale);
    if (lpreloader_mc) {
        // The preloader keeps its proportions at the screen's width, centred vertically.
        const double ratio = lpreloader_mc->width() > 0 ? width / lpreloader_mc->width() : 1;
        lpreloader_mc->setScaleX(lpreloader_mc->scaleX() * ratio);
        lpreloader_mc->setScaleY(lpreloader_mc->scaleY() * ratio);
        lpreloader_mc->setY((height - lpreloader_mc->height()) / 2);
    }
    const double topHeight = top_mc ? top_mc->barHeight() * top_mc->scaleY() : 0;
    const double bottomHeight = bottom_mc ? bottom_mc->actualHeight() : 0;
    for (const auto& slot : {gallery_mc, info_mc, credits_mc, city_mc}) {
        auto* page = dynamic_cast<IHScrollPage*>(slot.get());
        if (!page) continue;
        page->pageView().setY(topHeight);
        page->init(width, height, height - topHeight - bottomHeight, scale);
    }
    if (auto* home = dynamic_cast<IHScrollPage*>(home_mc.get()))
        home->init(width, height, height, scale);
    currentSize_ = {width, height, scale};
    for (const auto& page : hscrollMovies_) {
        page->setPageVisible(false);
        page->setScrollW(width);
    }
    if (trace_txt) {
        trace_txt->setScaleX(scale);
        trace_txt->setScaleY(scale);
        trace_txt->setTouchable(false);
    }
}
