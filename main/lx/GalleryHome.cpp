/*
 * Shows one gallery's home page: a tile for its exhibition, a tile for that exhibition's first
 * artist, a panel with a like button and a cover with the logo. build keeps the record and starts
 * the load; listLoaded turns the answer into tile contents through fillTile, and tileLoaded
 * reveals a tile's texts once its picture is there. resetContent takes the page back to its empty
 * state. init lays everything out and may run again at any size. Two records are held: conf_ from
 * build, and galleryData_ from the answer.
 */
#include "main/lx/GalleryHome.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/FlurryCodes.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/DateInfo.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;

namespace {

// The parts hidden together by a reset. tileLoaded brings back the texts, while nodata_mc is shown
// by listLoaded when there is nothing to picture.
constexpr const char* TILE_TEXTS[] = {"title_mc", "name_txt", "date_txt", "black_mc", "nodata_mc"};

std::shared_ptr<TextField> textOf(Image& tile, const char* name) {
    return platform::child<TextField>(tile, name);
}

void showPart(Image& tile, const char* name, bool shown) {
    if (auto part = platform::findChild(tile, name)) part->setVisible(shown);
}

bool present(const JsonValue& value) {
    return !value.isNull();
}

}  // namespace

GalleryHome::GalleryHome() = default;

GalleryHome::~GalleryHome() {
    if (visitLoader_) visitLoader_->close();
}

// Accepts true, the number 1 and the string "1". Null, objects and other strings, "true" included,
// count as not visited.
bool GalleryHome::isVisited(const JsonValue& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumber() || value.isString()) return value.asString() == "1";
    return false;
}

void GalleryHome::onDesignBuilt() {
    Home::onDesignBuilt();
    _ignoreHomeResize = true;
    _scrollingAlways = false;
    img1_mc = platform::child<Image>(*this, "img1_mc");
    img2_mc = platform::child<Image>(*this, "img2_mc");
    panelBg_ = platform::findChild(*panel_mc, "bg_mc");
    // Bottom to top: picture area, first tile, second tile, panel, preloader.
    points_mc->addChild(back_mc);
    for (const auto& tile : {img1_mc, img2_mc})
        if (tile) points_mc->addChild(tile);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);

    cover_mc = platform::child<GalleryCover>(*this, "cover_mc");
    if (cover_mc) {
        // Hidden until a record with a logo shows it.
        cover_mc->setVisible(false);
        // The page passes the cover's closing on as its own event, with the same delay whether a
        // tap or the timer closed it.
        cover_mc->addEventListener(BMEvent::WIN_CLOSE, [this](platform::Event&) {
            BMParams params;
            params.set("delay", JsonValue(0.1));
            BMEvent event(BMEvent::WIN_CLOSE, params);
            dispatchEvent(event);
        });
    } else {
        // A cover that does nothing keeps cover_mc non-null, so loading and layout can call it
        // without checking.
        cover_mc = std::make_shared<NoGalleryCover>();
    }
    for (const auto& tile : {img1_mc, img2_mc}) {
        if (!tile) continue;
        buttons.push_back(tile);
        // A plain pointer, because a shared one captured in the tile's own listener would keep the
        // tile alive through itself.
        Image* held = tile.get();
        tile->addEventListener(BMEvent::IMAGE_LOADED,
                               [this, held](platform::Event&) { tileLoaded(*held); });
    }
    setLiked(false);
    resetTiles();
}

void GalleryHome::build(const JsonValue& record) {
    // Stored before the load starts, since listLoaded reads the path from conf_.
    conf_ = record;
    conf = record;
    loadList(record["config"].asString());
}

// The id from the loaded answer: -1 before one has arrived, after resetContent, or when the id is
// neither number nor string. getID reads the record given to build and so doesn't wait for the
// answer.
int GalleryHome::galleryID() const {
    const JsonValue id = galleryData_["id"];
    return id.isNumber() || id.isString() ? static_cast<int>(id.asInt(-1)) : -1;
}

int GalleryHome::getID() const {
    const JsonValue id = conf_["id"];
    return id.isNumber() || id.isString() ? static_cast<int>(id.asInt(-1)) : -1;
}

// A liked gallery's button stops taking taps, so the like can't be sent again from it. The flag is
// stored even when the design has no such button.
void GalleryHome::setLiked(bool liked) {
    liked_ = liked;
    auto button =
        std::dynamic_pointer_cast<platform::Container>(platform::findChild(*panel_mc, "btn1"));
    if (!button) return;
    auto red = platform::findChild(*button, "red_mc");
    auto white = platform::findChild(*button, "white_mc");
    if (!red || !white) return;
    red->setVisible(liked);
    white->setVisible(!liked);
    button->setTouchable(!liked);
}

void GalleryHome::resetContent() {
    Home::resetContent();
    resetTiles();
    panel_mc->setVisible(false);
    galleryData_ = JsonValue();
    setLiked(false);
}

void GalleryHome::resetTiles() {
    for (const auto& tile : {img1_mc, img2_mc}) {
        if (!tile) continue;
        tile->destroy();
        tile->clear();
        // Drops the record along with the picture, so an emptied tile doesn't carry the previous
        // gallery's data.
        tile->conf.reset();
        for (const char* name : TILE_TEXTS)
            showPart(*tile, name, false);
    }
}

void GalleryHome::listLoaded(const std::string& body) {
    std::optional<JsonValue> parsed = JsonValue::parse(body);
    _data = parsed && parsed->isObject() ? *parsed : JsonValue::object();
    // Only a `data` object is shown; anything else leaves the page as the reset left it.
    if (!_data["data"].isObject()) return;
    galleryData_ = _data["data"];
    galleryData_.set("path", conf_["config"]);
    const JsonValue& item = galleryData_;

    const std::string logo = item["logo"]["src"].asString();
    // setData goes first because it creates the timer that showMe starts. Without a logo the cover
    // is not brought up.
    if (!logo.empty()) {
        cover_mc->setData(galleryID(), logo, item["title"].asString(), true);
        cover_mc->showMe(0);
    }
    JsonValue visit = JsonValue::object();
    visit.set("id", item["id"]);
    visit.set("name", item["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::GO_GALLERY_HOME, visit);
    setLiked(isVisited(item["visited"]));
    preloader_mc->setVisible(false);

    const JsonValue exhibition = item["exhibition"];
    if (img1_mc) {
        std::string dates;
        const JsonValue opening = exhibition["opening_date"];
        const JsonValue closing = exhibition["closing_date"];
        // Both dates are required. With only one of them the string stays empty, and tileLoaded
        // then keeps the date field hidden.
        if (present(opening) && present(closing)) {
            dates = platform::text::TextCase::upper(
                DateInfo::formatDate(opening.asString()).monthDay + " - " +
                DateInfo::formatDate(closing.asString()).monthDay);
        }
        if (exhibition.isObject() && present(exhibition["image"])) {
            fillTile(*img1_mc, exhibition, "exhibit", exhibition["title"].asString(), dates);
        } else {
            // An empty address leaves the tile without a picture, so the mark is shown here
            // directly.
            img1_mc->init("");
            showPart(*img1_mc, "nodata_mc", true);
        }
    }
    if (img2_mc) {
        // Only the first artist gets a tile. A missing exhibition or an empty list ends in the
        // no-data mark.
        const JsonValue artist = exhibition["artists"][std::size_t{0}];
        if (artist.isObject() && present(artist["image"])) {
            fillTile(*img2_mc, artist, "artist", artist["name"].asString(), "");
        } else {
            img2_mc->init("");
            showPart(*img2_mc, "nodata_mc", true);
        }
    }
    panel_mc->setVisible(true);
    removeLoader();
    // Reported after the tiles and the panel are set, so listeners find the page filled.
    BMEvent loaded(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(loaded);
}

void GalleryHome::fillTile(Image& tile, const JsonValue& item, const char* type,
                           const std::string& name, const std::string& dates) {
    const double height = tile.tileHeight();
    auto nameField = textOf(tile, "name_txt");
    if (nameField) {
        nameField->setAutoSize(platform::AutoSize::Center);
        nameField->setHtmlText(ExhibitInfo::upperText(name));
        // The text is set before this because the height depends on it. In a tile 400 high, a name
        // 60 high goes to 170 + 15 = 185, the rule under it to 259, and a date 20 high to 158.
        nameField->setY(static_cast<int>((height - nameField->height()) / 2) + 15);
    }
    if (auto rule = platform::findChild(tile, "title_mc"); rule && nameField) {
        rule->setX(static_cast<int>((tile.tileWidth() - rule->width()) / 2));
        rule->setY(nameField->y() + nameField->height() + 14);
    }
    if (auto dateField = textOf(tile, "date_txt")) {
        dateField->setAutoSize(platform::AutoSize::Center);
        dateField->setText(dates);
        if (nameField) dateField->setY(nameField->y() - dateField->height() - 7);
    }
    // A tagged copy: the type tells an exhibition's record from an artist's, and the loaded data
    // stays unmarked.
    JsonValue record = item;
    record.set("type", type);
    tile.conf = record;
    // Last: a picture the cache holds arrives inside this call and shows the texts set above.
    tile.init(item["image"]["src"].asString(), Image::Sizing::Cover, Image::MIDDLE);
}

void GalleryHome::tileLoaded(Image& tile) {
    if (tile.img_mc) {
        // A fade still running on the picture would overwrite the half-transparency set next.
        platform::Tween::killTweensOf(tile.img_mc.get(), {platform::TweenProperty::Alpha});
        tile.img_mc->setAlpha(0.5);
    }
    showPart(tile, "black_mc", true);
    showPart(tile, "title_mc", true);
    showPart(tile, "name_txt", true);
    auto date = textOf(tile, "date_txt");
    if (date && !date->text().empty()) date->setVisible(true);
}

void GalleryHome::init(double width, double height, double visibleHeight, double scale) {
    Home::init(width, height, visibleHeight, scale);
    resizeInfo = {width, visibleHeight, scale, height};
    // From here on, positions inside points_mc are in design units, which is why screen sizes are
    // divided by scale below.
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, width, height);
    const double top = back_mc->y() * scale;
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, top, width, std::max(0.0, visibleHeight - top));
    hit_mc->endFill();

    const double panelH = panelBg_ ? panelBg_->height() : panel_mc->height();
    // Cut to a whole screen pixel before going back to design units. Visible height 1000, scale
    // 0.75 and a panel of 101 give 924.25, cut to 924, so y is 1232.
    panel_mc->setY(static_cast<int>(visibleHeight - panelH * scale) / scale);
    panelStartY = panel_mc->y();
    zoom_btn->setY(panel_mc->y());

    const double areaW = width / scale;
    // What the panel and the space above the pictures leave over. Visible height 1000 at scale 0.5
    // is 2000; less 100 above and a panel of 100 it is 1800, so each tile is 900 high and they
    // start at 100 and 1000.
    const double areaH = visibleHeight / scale - back_mc->y() - panelH;
    if (auto area = platform::findChild(*back_mc, "area_mc")) {
        area->setWidth(areaW);
        // Keeps the height positive when the screen is too low to leave any room.
        area->setHeight(std::max(1.0, areaH));
    }
    preloader_mc->setX(areaW / 2);
    preloader_mc->setY(back_mc->y() + areaH / 2);
    const double tileH = static_cast<int>(areaH / 2);
    double y = back_mc->y();
    for (const auto& tile : {img1_mc, img2_mc}) {
        if (!tile) continue;
        tile->setSize(areaW, tileH);
        tile->setY(y);
        if (auto black = platform::findChild(*tile, "black_mc")) {
            black->setWidth(areaW);
            black->setHeight(tileH);
        }
        if (auto mark = platform::findChild(*tile, "nodata_mc")) {
            mark->setX((areaW - mark->width()) / 2);
            mark->setY((tileH - mark->height()) / 2);
        }
        for (const char* name : {"name_txt", "date_txt"}) {
            if (auto field = textOf(*tile, name)) {
                // A margin of 40 on both sides, hence the 80 taken off the width.
                field->setX(40);
                field->setWidth(areaW - 80);
            }
        }
        y += tileH;
    }
    // Hosted before it is sized. It gets the full height, not the visible one, because it covers
    // the whole screen.
    hostCover();
    cover_mc->resizeMe(width, height, scale);
    scroll_mc->setScaleX(scale);
    scroll_mc->setScaleY(scale);
    scroll_mc->setX(612 * scale);
    scroll_mc->setY(431 * scale);
    // Ends 15 above the bottom edge: at height 1136 and scale 1 that is 1136 - 431 - 15 = 690.
    scroll_mc->setHeight(std::max(0.0, height - scroll_mc->y() - 15));
}

void GalleryHome::hostCover() {
    // The cover lies over the page on its owner, so it neither scrolls nor scales with it.
    if (!cover_mc || !parent() || cover_mc->parent() == parent()) return;
    if (cover_mc->parent()) cover_mc->parent()->removeChild(*cover_mc);
    parent()->addChild(cover_mc);
}
