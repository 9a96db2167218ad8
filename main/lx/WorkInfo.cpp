/*
 * Builds, sizes and fills the artwork page. onDesignBuilt gathers the controls and init fits them
 * to the screen; build keeps the source and starts the loading. When the answer comes, listLoaded
 * writes the record's texts and sets shownRecord_, and mainImageLoaded crops the picture and
 * reveals the panel. reset takes the page back to its empty state. The panel's height follows the
 * name and gallery, so the layout runs again after a record arrives and after a resize.
 */
#include "main/lx/WorkInfo.h"

#include <cmath>

#include "main/FlurryAnalytics.h"
#include "main/Records.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/InterestedPanel.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/WorkInfoWin.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Tint.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/ImagesLoader.h"

using platform::DisplayObject;
using platform::JsonValue;

namespace {

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

// Accepts a flag sent as a boolean or as a number: true and 1 count as set, while null, 0 and any
// text, even "true", do not.
bool truthy(const JsonValue& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumber()) return value.asNumber() != 0;
    return false;
}

}  // namespace

WorkInfo::WorkInfo() = default;

WorkInfo::~WorkInfo() {
    // The like and unlike callbacks hold a bare this, so both requests have to end before the page
    // goes.
    removeLikeLoader();
}

void WorkInfo::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    in_mc = platform::findChild(*back_mc, "in_mc");
    name_txt = platform::child<platform::TextField>(*panel_mc, "name_txt");
    // A design without name_txt shows the name in title_txt, and later code uses name_txt without
    // a null check.
    if (!name_txt) name_txt = title_txt;
    btn0 = platform::findChild(*panel_mc, "btn0");
    btn2 = platform::findChild(*panel_mc, "btn2");
    btn3 = platform::findChild(*panel_mc, "btn3");
    btn4 = platform::findChild(*panel_mc, "btn4");
    btn5 = platform::findChild(*panel_mc, "btn5");
    zoomImage_mc = platform::findChild(*this, "zoomImage_mc");
    // An empty container takes the magnifier's place when the design has none, so the rest of the
    // page can use the pointer unchecked.
    if (!zoomImage_mc) {
        zoomImage_mc = std::make_shared<platform::Container>();
        zoomImage_mc->setName("zoomImage_mc");
    }
    notes_mc = platform::child<InterestedPanel>(*this, "notes_mc");
    win_mc = platform::child<WorkInfoWin>(*this, "win_mc");

    // Added in drawing order, as a later child lies on top: picture area, panel, magnifier,
    // preloader.
    points_mc->addChild(back_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(zoomImage_mc);
    points_mc->addChild(preloader_mc);
    // The description pop-up lies over the whole screen, on the page's parent.
    if (win_mc) {
        // Only taken off its old parent here; init hangs it on the page's parent once there is
        // one.
        if (win_mc->parent()) win_mc->parent()->removeChild(*win_mc);
        win_mc->setVisible(false);
        win_mc->setHeader(DESCRIPTION_HEADER);
    }
    if (notes_mc) {
        addChild(notes_mc);
        notes_mc->setVisible(false);
        if (notes_mc->input_mc) notes_mc->input_mc->setIsInterested(true);
    }
    setScrollingAlways(true);
    buttons.clear();
    // findButton tests this list in order and layoutUnderName moves its members, the magnifier
    // among them. Parts the design lacks are left out.
    for (const auto& part : {btn0, btn2, btn3, btn4, btn5, zoomImage_mc}) {
        if (!part) continue;
        buttons.push_back(part);
        quietChildren(*part);
        showFrame(part.get(), 1);
    }
    if (gallery_mc) gallery_mc->setChildrenTouchable(false);
    auto gate = PremiumInfo::getInstance();
    gate->addLoadingListener(btn4);
    gate->addLoadingListener(btn3);
    zoomImage_mc->setVisible(false);
    // The like control starts grey and untouchable, and stays so until listLoaded brings the
    // record's own flag.
    tintLike(false, true);
    panel_mc->setVisible(false);
}

void WorkInfo::init(double width, double height, double visibleHeight, double scale) {
    const double W = width;
    const double realH = height;
    const double H = visibleHeight;
    const double S = scale > 0 ? scale : 1;
    // A first height that fills everything below back_mc, in design units: H 960, back_mc at y 100
    // and S 2 give (960 - 200) / 2 = 380. The bounds measured below include it, so it must be set
    // before them.
    if (in_mc) in_mc->setHeight(std::floor((H - back_mc->y() * S) / S));
    ExhibitInfo::init(width, height, visibleHeight, scale);
    const double panelHeight = panelBg_mc ? panelBg_mc->height() : panel_mc->height();
    panelStartY = back_mc->y() + back_mc->getBounds(*back_mc).height - panelHeight;
    panel_mc->setY(panelStartY);
    // Now the panel's height comes off. In the same example a panel 120 high gives (960 - 200 -
    // 240) / 2 = 260, so the picture area ends at 100 + 260 = 360, where the panel starts if
    // nothing else in back_mc reaches lower.
    if (in_mc) in_mc->setHeight(std::floor((H - back_mc->y() * S - panelHeight * S) / S));
    if (notes_mc) {
        notes_mc->setScaleX(S);
        notes_mc->setScaleY(S);
        notes_mc->setScaleHeight(std::floor((H - back_mc->y() * S) * 0.74 / S));
        const double bgHeight = notes_mc->bg_mc ? notes_mc->bg_mc->height() : 0;
        // The start puts the panel's lower edge on the bottom of the visible area; the end, set
        // below, is the full screen height.
        notes_mc->setStartY(std::floor(H - bgHeight * S));
        notes_mc->init(S);
        notes_mc->setEndY(realH);
        addChild(notes_mc);
    }
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, W, realH);
    if (win_mc) {
        if (parent() && win_mc->parent() != parent()) parent()->addChild(win_mc);
        win_mc->init(W, realH, H, S);
    }
    // The panel place set above ignores how far the name wraps, so a page already showing a record
    // is laid out again.
    if (shownRecord_) layoutUnderName();
    placeMagnifier();
}

// Returns the base class's time, which does not wait for the inquiry panel.
double WorkInfo::hideMe(double delay) {
    const double time = ExhibitInfo::hideMe(delay);
    if (notes_mc && notes_mc->isOpen()) notes_mc->close();
    return time;
}

void WorkInfo::closePopups() {
    if (notes_mc && notes_mc->isOpen()) notes_mc->close();
    if (win_mc && win_mc->visible()) win_mc->hideMe();
}

void WorkInfo::build(const JsonValue& source) {
    // Replaced before the paths are compared, so the same artwork opened again still gets the new
    // source's action URLs.
    sourceConf = source;
    const std::string path = source["path"].asString();
    if (!path.empty() && holds(path)) {
        // The same record again, also by a new scan: the action URLs take the held record's id.
        if (shownRecord_) applyIdFix();
        return;
    }
    ExhibitInfo::build(path);
}

// With uuidUsed true, the source's ids give way to those of the loaded record: "work-id" takes the
// artwork's id and "id" the artist's. Otherwise the source keeps its own.
void WorkInfo::applyIdFix() {
    if (!sourceConf["uuidUsed"].isBool() || !sourceConf["uuidUsed"].asBool()) return;
    const JsonValue item = record();
    sourceConf.set("work-id", item["id"]);
    sourceConf.set("id", item["artist"]["id"]);
}

void WorkInfo::reset() {
    ExhibitInfo::reset();
    for (const auto& part : {btn0, btn2, btn3, btn4, btn5})
        if (part) part->setVisible(true);
    zoomImage_mc->setVisible(false);
    name_txt->setText("");
    if (author_txt) author_txt->setText("");
    if (gallery_mc) gallery_mc->setVisible(false);
    if (auto text = gallery_mc ? platform::child<platform::TextField>(*gallery_mc, "txt") : nullptr)
        text->setText("");
    // Dropped before liked is cleared, so a late answer for this artwork cannot change the state
    // of the next one.
    removeLikeLoader();
    liked = false;
    tintLike(false, true);
    if (mainImage && mainImage->parent()) mainImage->parent()->removeChild(*mainImage);
    mainImage.reset();
    panel_mc->setVisible(false);
    shownRecord_ = false;
}

// Emptying the two members also makes old answers stale: the callbacks in likeMe compare their own
// loader with the member and return when they differ.
void WorkInfo::removeLikeLoader() {
    for (auto* loader : {&_likeLoader, &_unlikeLoader}) {
        if (*loader) (*loader)->close();
        loader->reset();
    }
}

void WorkInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    // Cleared first, so after a failed answer mUp ignores taps and init skips the record's layout.
    shownRecord_ = false;
    if (!answerSucceeded(_data, _listStatus)) return;
    shownRecord_ = true;
    const JsonValue item = record();
    // Has to come before the inquiry path below, because actionUrl fills in "work-id".
    applyIdFix();
    const std::string title = item["title"].asString();
    const std::string artist = item["artist"]["name"].asString();
    name_txt->setText(BMUtils::cutSingleLine(*name_txt, upper(title)));
    if (notes_mc && notes_mc->input_mc) {
        notes_mc->input_mc->setWorkID(static_cast<int>(item["id"].asInt(-1)));
        notes_mc->input_mc->setWorkName(title);
    }
    JsonValue visit = JsonValue::object();
    visit.set("id", item["id"]);
    visit.set("name", title);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::GO_ARTWORK, visit);
    if (author_txt) author_txt->setText("BY " + BMUtils::cutSingleLine(*author_txt, upper(artist)));
    const JsonValue gallery = item["gallery"];
    // The label needs a non-empty title and a txt field to hold it. Otherwise gallery_mc is
    // hidden, and layoutUnderName then leaves no room for it.
    const bool galleryShown = gallery_mc && gallery["title"].isString() &&
                              !gallery["title"].asString().empty() &&
                              platform::child<platform::TextField>(*gallery_mc, "txt");
    if (gallery_mc) gallery_mc->setVisible(galleryShown);
    if (galleryShown) setGalleryLabel(gallery["title"].asString(), true, WORK_GALLERY_MAX_WIDTH);
    if (notes_mc) {
        // Without a URL of its own the panel sends nowhere, never to the artwork before.
        notes_mc->setPath(sourceConf.has("interested-path") ? actionUrl("interested-path")
                                                            : std::string());
        notes_mc->reset();
        notes_mc->setWorkName(upper(title));
        notes_mc->setAuthor("BY " + upper(artist));
    }
    liked = truthy(item["liked"]);
    tintLike(liked, false);
    const JsonValue description = item["description"];
    tintInfo(description.isString() && !description.asString().empty());
    // Measures the name, artist and gallery, so it follows all three. placeMagnifier comes next
    // because it reads the panel's new position.
    layoutUnderName();
    placeMagnifier();
    if (hline_mc) hline_mc->setVisible(true);
    const JsonValue hunt = item["arthunt"];
    if (hunt["title"].isString() && !hunt["title"].asString().empty()) {
        BMParams params;
        params.set("arthunt", JsonValue(true));
        params.set("data", hunt);
        BMEvent event(BMEvent::MISC, std::move(params));
        dispatchEvent(event);
    }
}

void WorkInfo::layoutUnderName() {
    if (!name_txt->multiline() || !author_txt) return;
    name_txt->setAutoSize(platform::AutoSize::Left);
    author_txt->setY(std::floor(name_txt->y() + name_txt->height() + 4));
    double ruleY = std::floor(author_txt->y() + author_txt->height() + 13);
    if (gallery_mc && gallery_mc->visible()) {
        gallery_mc->setY(ruleY);
        ruleY = gallery_mc->y() + std::floor(gallery_mc->height()) + 15;
    }
    const double ruleHeight = hline_mc ? hline_mc->height() : 0;
    if (hline_mc) hline_mc->setY(ruleY);
    // The list holds the magnifier too, so it is moved along with the buttons and the caller must
    // run placeMagnifier afterwards. btn4 keeps its own y.
    for (const auto& part : buttons)
        if (part != btn4) part->setY(ruleY + ruleHeight + 30);
    if (panelBg_mc && btn0) panelBg_mc->setHeight(ruleY + ruleHeight + btn0->height() - 10);
    const double S = resizeInfo.S > 0 ? resizeInfo.S : 1;
    // The panel grows upwards with its lower edge on the screen's bottom: realH 1136 at S 2 is
    // 568, so a panel 200 high starts at 368.
    if (panelBg_mc) {
        panelStartY = resizeInfo.realH / S - panelBg_mc->height();
        panel_mc->setY(panelStartY);
    }
}

// Panel and magnifier are both children of points_mc, so their coordinates can be combined without
// conversion.
void WorkInfo::placeMagnifier() {
    const double panelWidth = panelBg_mc ? panelBg_mc->width() : panel_mc->width();
    zoomImage_mc->setX(panel_mc->x() + panelWidth - zoomImage_mc->width() - 3);
    zoomImage_mc->setY(panel_mc->y() - zoomImage_mc->height() - 4);
}

void WorkInfo::mainImageLoaded(const platform::Event& event) {
    const JsonValue image = record()["image"];
    const std::string url = image["src"].asString();
    // A picture event for another path, such as one for the artwork shown before, is ignored.
    if (url.empty() || ImagesLoaderEvent::path(event) != url) return;
    std::shared_ptr<platform::Bitmap> copy = ImagesLoader::getImage(url);
    preloader_mc->setVisible(false);
    if (mainImage && mainImage->parent()) mainImage->parent()->removeChild(*mainImage);
    mainImage.reset();
    const double S = resizeInfo.S > 0 ? resizeInfo.S : 1;
    const double areaWidth = resizeInfo.W > 0 ? resizeInfo.W / S : 640;
    const double areaHeight = in_mc ? in_mc->height() : back_mc->height();
    if (copy && copy->width() > 0 && copy->height() > 0 && areaHeight > 0) {
        // Scales the picture to cover the area, then cuts out the middle. For an area of 640 by
        // 500, a picture of 800 by 400 would be only 320 high at full width, so its width becomes
        // 800 * 500 / 400 = 1000 and the cut starts at x 180, y 0.
        double width = areaWidth;
        if (copy->height() * areaWidth / copy->width() < areaHeight)
            width = copy->width() * areaHeight / copy->height();
        std::shared_ptr<platform::Bitmap> sized = BMUtils::resizeImage(*copy, width);
        const platform::Rect middle{(sized->width() - areaWidth) / 2,
                                    (sized->height() - areaHeight) / 2, areaWidth, areaHeight};
        mainImage = BMUtils::cutBitmap(*sized, areaWidth, areaHeight, middle);
        back_mc->addChild(mainImage);
    }
    zoomImage_mc->setVisible(image["original"].isString() && !image["original"].asString().empty());
    stopListeningToPictures();
    // Also reached when the picture is missing or has no size, so the record's texts and controls
    // still appear.
    panel_mc->setVisible(true);
}

// Busy outranks liked: while a request runs the control is grey and takes no taps, whichever way
// it is going.
void WorkInfo::tintLike(bool isLiked, bool busy) {
    if (!btn2) return;
    auto look = likeLook();
    // A tween still running on the colour would overwrite the tint set below.
    platform::Tween::killTweensOf(look.get());
    if (busy) {
        look->setColorTransform(platform::tint(BUSY_TINT, 1));
    } else if (isLiked) {
        look->setColorTransform(platform::tint(ACCENT_TINT, 1));
    } else {
        look->setColorTransform(platform::ColorTransform());
    }
    btn2->setTouchable(!busy);
}

void WorkInfo::tintInfo(bool enabled) {
    if (!btn0) return;
    btn0->setTouchable(enabled);
    btn0->setAlpha(enabled ? 1 : DISABLED_ALPHA);
}

// Prefers the icon inside btn2, so that the rest of the button keeps its colours.
std::shared_ptr<DisplayObject> WorkInfo::likeLook() const {
    auto holder = std::dynamic_pointer_cast<platform::Container>(btn2);
    auto icon = holder ? platform::findChild(*holder, "icon_mc") : nullptr;
    return icon ? icon : btn2;
}

// Puts the artwork's id in place of "[id]": "works/[id]/like" with id 7 becomes "works/7/like".
std::string WorkInfo::actionUrl(const char* key) const {
    return platform::Url::fill(sourceConf[key].asString(), "[id]",
                               Records::idText(sourceConf["work-id"]));
}
