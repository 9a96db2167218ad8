// The presentation side of the list: card views by type, placement, card texts, lazy pictures
// and their crop, the press highlight and the tap rule.
#include <map>

#include "main/BMEvent.h"
#include "main/lx/Image.h"
#include "main/lx/InquiryListPoint.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/PointData.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/net/Url.h"
#include "platform/pixels/CoverFit.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"
#include "ui/ImagesLoader.h"
#include "ui/Spinner.h"

using platform::JsonValue;
using platform::TextField;

namespace {

// A press fades the card's over_mc layer to this opacity and a release fades it back to 0, the
// value addCards starts it with.
constexpr double HIGHLIGHT_ALPHA = 0.15;
constexpr double HIGHLIGHT_SECONDS = 1.0 / 12;

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

// The first `count` characters of UTF-8 text, never splitting a sequence.
std::string firstCharacters(const std::string& text, std::size_t count) {
    // Counts characters by stepping over a lead byte and then its continuation bytes (10xxxxxx).
    // With count 2, "né!" gives 3 bytes: one for n and two for é. Text with fewer characters comes
    // back whole, and empty text stays empty.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

// Card views differ in which fields they have, so a missing field is skipped here and callers need
// no check of their own.
void setLine(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (field) field->setText(BMUtils::cutSingleLine(*field, text));
}

void showPart(const std::shared_ptr<platform::DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

std::string shortDate(const JsonValue& value) {
    return upper(DateInfo::formatDate(value.asString()).shortString);
}

}  // namespace

// Maps a record's type to the name of its card view and to ptInd, the index into the layout tables
// that placeCard reads. An unknown type gives a default Linkage, and addCards stops on an empty
// class name or a negative index.
ObjectsList::Linkage ObjectsList::detectLinkage(const JsonValue& record) {
    static const std::map<std::string, Linkage> table = {
        {EXHIBITS, {"exhibitPoint", 6}},     {GAME_EXHIBITS, {"exhibitPoint", 6}},
        {GALLERIES, {"galleryPoint", 6}},    {EXHIBITS2, {"exhibitPoint3", 0}},
        {GALLERIES2, {"exhibitPoint3", 1}},  {ARTWORK, {"artworkPoint1", 4}},
        {ARTISTS, {"artistPoint", 1}},       {MY_GALLERIES, {"galleryPoint2", 0}},
        {MY_EXHIBITS, {"exhibitPoint4", 0}}, {WORKS, {"workPoint", 3}},
        {MY_WORKS, {"workPoint", 3}},        {SEARCH, {"searchPoint", 5}},
        {MY_TOUR, {"myTourListPoint", 8}},   {MY_INQUIRIES, {"myInquiryListPoint", 9}}};
    const auto found = table.find(record["type"].asString());
    return found == table.end() ? Linkage{} : found->second;
}

// Turns the page now held in _data into records. Each element is converted with the list's own
// _type, so _data and _type must both be set before the call.
std::vector<JsonValue> ObjectsList::detectObjectsArray() {
    std::vector<JsonValue> records;
    for (JsonValue element : _data["data"].elements()) {
        // A page may carry stray values; only objects are records.
        if (!element.isObject()) continue;
        records.push_back(PointData::fromElement(element, _type));
    }
    return records;
}

std::shared_ptr<ListPoint> ObjectsList::makeCard(const std::string& view) const {
    return platform::DesignLibrary::instance().build<ListPoint>(view);
}

void ObjectsList::addCards(const std::vector<JsonValue>& records) {
    if (records.empty()) return;
    // The first record chooses the view and the layout row for the whole batch, so the records of
    // one call are expected to share a type. Texts are still written by each record's own type.
    const Linkage linkage = detectLinkage(records.front());
    if (linkage.pointClass.empty() || linkage.ptInd < 0) return;
    ptInd = linkage.ptInd;
    for (const JsonValue& record : records) {
        auto card = makeCard(linkage.pointClass);
        // If the view can't be built the rest of the batch is dropped, while cards already added
        // stay in the list.
        if (!card) return;
        // The index is the card's place in the whole list, not in this batch, so a further page
        // carries on filling the row where the last page stopped.
        const std::size_t index = images.size();
        card->type = record["type"].asString();
        card->data = record;
        card->loadStarted = false;
        card->loadFinished = false;
        if (card->over_mc) card->over_mc->setAlpha(0);
        // findButton tests the card as a whole, so its children take no touches of their own.
        card->setChildrenTouchable(false);
        // Stays hidden until takePicture shows it together with the texts and icons.
        showPart(card->black_mc, false);
        if (card->mask_mc && card->img) card->img->setMask(card->mask_mc);
        // Must run before the card joins images: placeCard takes images.back() as the previous
        // card and an empty images as the sign of the first card.
        placeCard(*card, record, index);
        images.push_back(card);
        points_mc->addChild(card);
        writeTexts(*card, record);
    }
}

// Places a card relative to the one before it. With 2 columns, index 0 goes to the start point,
// index 1 to the right of it, and index 2 (2 % 2 == 0) starts a new row at startX. An index past
// the end of a layout table falls back to one column, start 0 and no gaps.
void ObjectsList::placeCard(ListPoint& card, const JsonValue& record, std::size_t index) {
    const std::size_t row = static_cast<std::size_t>(ptInd);
    const double startX = record["curX"].isNumber() ? record["curX"].asNumber() : 0;
    const int columns = row < COLS.size() ? COLS[row] : 1;
    const double startY = row < startYs.size() ? startYs[row] : 0;
    const double dx = row < DXs.size() ? DXs[row] : 0;
    const double dy = row < DYs.size() ? DYs[row] : 0;
    if (images.empty()) {
        card.setX(startX);
        card.setY(startY);
        return;
    }
    const ListPoint& last = *images.back();
    if (columns > 1 && index % static_cast<std::size_t>(columns) != 0) {
        card.setX(last.x() + last.cardWidth() + dx);
        card.setY(last.y());
        return;
    }
    card.setX(startX);
    // The new row hangs from the last card alone, so the cards of one row are expected to have the
    // same height.
    card.setY(last.y() + last.cardHeight() + dy);
}

// Fills the fields of one card by its record's type. Each special type returns from its own
// branch, and a type without a branch gets only its title. Works cards get no text at all.
void ObjectsList::writeTexts(ListPoint& card, const JsonValue& record) {
    const std::string type = record["type"].asString();
    const std::string title = record["title"].asString();
    if (type == WORKS || type == MY_WORKS) return;
    if (type == MY_INQUIRIES) {
        // The view comes from the design library by name, so its class is checked first; a card of
        // another class is left without texts.
        if (auto* inquiry = dynamic_cast<InquiryListPoint*>(&card)) {
            inquiry->setTitle(record["artwork_title"]);
            inquiry->setDate(record["updated_at"]);
            inquiry->setMessage(record["message"]);
            inquiry->setState(record["status"]);
        }
        return;
    }
    if (type == SEARCH) {
        if (card.title_txt) {
            card.title_txt->setText(
                BMUtils::cutSingleLine(*card.title_txt, title, BMUtils::TextMarkup::Html));
        }
        if (card.info_txt) {
            const std::string info = record["info"].asString();
            // Empty info shows "..." instead of a blank field.
            card.info_txt->setHtmlText(
                info.empty()
                    ? std::string("...")
                    : BMUtils::cutMultiLine(info, *card.info_txt, BMUtils::TextMarkup::Html));
        }
        return;
    }
    setLine(card.title_txt, title);
    if (type == MY_TOUR) {
        if (card.info_txt) {
            const JsonValue info = record["info"];
            // Null info shows a dash. Other text is limited to TOUR_INFO_CHARS characters before
            // it is cut to the field.
            card.info_txt->setText(
                info.isNull()
                    ? std::string("-")
                    : BMUtils::cutMultiLine(firstCharacters(info.asString(), TOUR_INFO_CHARS),
                                            *card.info_txt));
        }
        return;
    }
    if (type == MY_GALLERIES) {
        const std::string address = record["address"].asString();
        setLine(card.address_txt, address.empty() ? std::string("-") : address);
        // The texts are written now but stay hidden with the icon until takePicture reveals them,
        // so they don't appear before the picture step.
        for (const auto& part : {card.title_txt, card.address_txt})
            showPart(part, false);
        showPart(card.icon0_mc, false);
        return;
    }
    if (type == MY_EXHIBITS) {
        const JsonValue element = record["fullData"];
        const std::string gallery = element["gallery"]["title"].asString();
        setLine(card.place_txt,
                "SHOWING AT: " + (gallery.empty() ? std::string("-") : upper(gallery)));
        // The opening date decides whether a period is shown: with both dates it reads "opening -
        // closing", with no closing date the opening alone, and with no opening date the field is
        // cleared.
        if (card.time_txt && !element["opening_date"].asString().empty()) {
            std::string time = shortDate(element["opening_date"]);
            if (!element["closing_date"].asString().empty())
                time += " - " + shortDate(element["closing_date"]);
            card.time_txt->setText(time);
        } else if (card.time_txt) {
            card.time_txt->setText("");
        }
        for (const auto& part : {card.title_txt, card.place_txt, card.time_txt})
            showPart(part, false);
        showPart(card.icon0_mc, false);
        showPart(card.icon1_mc, false);
    }
}

// Starts loading pictures for cards that touch the list window, once per card. scrollEFr calls it
// at each scroll step, so pictures are requested as their cards come into view.
void ObjectsList::checkPoints() {
    if (images.empty() || !pointsMask_mc) return;
    const platform::Rect window = pointsMask_mc->getBounds(*this);
    const double top = points_mc->y();
    const double scale = points_mc->scaleY();
    const char* valign = _align == MIDDLE_ALIGN   ? Image::MIDDLE
                         : _align == BOTTOM_ALIGN ? Image::BOTTOM
                                                  : Image::TOP;
    for (const auto& card : images) {
        if (card->loadStarted) continue;
        // Card positions are in points_mc's units and the window is in the list's, so they are
        // scaled and shifted first. With top -300, scale 2, card y 100 and height 80, the card
        // spans -100 to 60 and still touches a window starting at 0.
        const double cardTop = top + card->y() * scale;
        const double cardBottom = cardTop + card->cardHeight() * scale;
        if (cardBottom < window.y || cardTop > window.y + window.height) continue;
        // Set before the request, so later scroll steps don't ask again. A card whose src is not a
        // string is marked too and is not looked at again.
        card->loadStarted = true;
        const JsonValue src = card->data["src"];
        // An Image tile handles its own loading and cropping. Other cards go through ImagesLoader,
        // and their pictures come back through imgLoaded.
        if (auto tile = std::dynamic_pointer_cast<Image>(card->img)) {
            tile->init(src.asString(), Image::Sizing::Cover, valign);
        } else if (src.isString()) {
            // The fit must equal the one takePicture passes to getFitted, so both take it from
            // cardFit.
            ImagesLoader::loadFitted(src.asString(), cardFit(*card));
        }
    }
}

void ObjectsList::scrollEFr() {
    // The base step runs first, so cards are tested against the scroll position it leaves.
    ScrollableMovie::scrollEFr();
    checkPoints();
}

void ObjectsList::imgLoaded(const platform::Event& event) {
    const std::string path = ImagesLoaderEvent::path(event);
    // A snapshot: taking a picture never changes the card list, but keep the walk simple.
    const auto cards = images;
    // The picture is matched by path, so each waiting card with the same src takes it, even one
    // still outside the window that never asked for it.
    for (const auto& card : cards) {
        if (card->loadFinished || std::dynamic_pointer_cast<Image>(card->img)) continue;
        if (!card->data["src"].isString() || card->data["src"].asString() != path) continue;
        takePicture(*card, path, ImagesLoaderEvent::bmp(event));
    }
}

void ObjectsList::takePicture(ListPoint& card, const std::string& path,
                              const std::shared_ptr<platform::PixelData>& announced) {
    // A card can be served by another card's request, so loadStarted is set here as well;
    // otherwise checkPoints would request the picture again when the card scrolls in.
    card.loadStarted = true;
    card.loadFinished = true;
    if (card.preloader_mc) {
        showSpinnerPart(card.preloader_mc, false);
        if (auto holder = card.preloader_mc->parent()) holder->removeChild(*card.preloader_mc);
    }
    // Undoes the hiding done in addCards and writeTexts. It comes before the checks below, so the
    // texts appear even when no picture can be shown.
    for (const auto& part : {card.black_mc, card.icon0_mc, card.icon1_mc})
        showPart(part, true);
    for (const auto& field : {card.title_txt, card.time_txt, card.place_txt, card.address_txt}) {
        showPart(field, true);
    }
    if (!card.img) return;
    const platform::CoverFit fit = cardFit(card);
    // Cut on the pool with the picture's arrival; otherwise here, from the cache's own picture
    // (only read) or a copy, to the same pixels.
    std::shared_ptr<platform::Bitmap> picture = ImagesLoader::getFitted(path, fit);
    if (!picture) {
        std::shared_ptr<platform::PixelData> source = announced;
        if (!source) {
            if (auto copy = ImagesLoader::getImage(path)) source = copy->pixelData();
        }
        // Without pixels the card keeps what img already holds, because the old children are
        // removed only once the new picture is ready.
        if (!source) return;
        picture = std::make_shared<platform::Bitmap>(platform::coverFit(*source, fit),
                                                     platform::Smoothing::On);
    }
    card.img->removeChildren();
    card.img->addChild(picture);
}

// The mask's size wins over the card's own, since the mask bounds the visible part of the picture.
// An _align other than bottom or middle counts as top.
platform::CoverFit ObjectsList::cardFit(const ListPoint& card) const {
    using Align = platform::CoverFit::Align;
    const Align align = _align == BOTTOM_ALIGN   ? Align::Bottom
                        : _align == MIDDLE_ALIGN ? Align::Middle
                                                 : Align::Top;
    return {card.mask_mc ? card.mask_mc->width() : card.cardWidth(),
            card.mask_mc ? card.mask_mc->height() : card.cardHeight(), align,
            platform::CoverFit::Cut::Band};
}

// Finds the card under the pointer, or null. The position comes from the stage and not from an
// event, so mUp can use it even when its event is null.
std::shared_ptr<ListPoint> ObjectsList::findButton() {
    const platform::Stage* scene = stage();
    if (!scene) return nullptr;
    const double x = scene->pointerX();
    const double y = scene->pointerY();
    // Cards scrolled out of the window still exist at their positions, so a point outside the
    // window is refused before they are tested.
    if (pointsMask_mc && !pointsMask_mc->hitTestPoint(x, y, platform::HitTest::Bounds))
        return nullptr;
    for (const auto& card : images) {
        if (card->touchable() && card->visible() &&
            card->hitTestPoint(x, y, platform::HitTest::Shape))
            return card;
    }
    return nullptr;
}

void ObjectsList::fadeHighlight(ListPoint& card, double alpha) {
    if (!card.over_mc) return;
    // A quick tap starts the fade-out while the fade-in is still running; the old tween is ended
    // so the two don't both drive alpha.
    platform::Tween::killTweensOf(card.over_mc.get());
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    platform::Tween::to(*card.over_mc, HIGHLIGHT_SECONDS, {{platform::TweenProperty::Alpha, alpha}},
                        options);
}

void ObjectsList::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    auto card = findButton();
    // Only a card with an over_mc layer becomes selected_mc, and mUp acts on nothing else, so a
    // card without that layer can't be tapped.
    if (card && card->over_mc) {
        selected_mc = card;
        fadeHighlight(*card, HIGHLIGHT_ALPHA);
    }
}

// Records the chosen id and, for a dynamic list, writes the card's own path into its data. A
// _pointPath of "point/[id].json" with id 7 gives "point/7.json".
void ObjectsList::acceptTap(ListPoint& card) {
    _selection = card.data["id"];
    if (!_dynamic) return;
    const std::string path = platform::Url::fill(_pointPath, "[id]", card.data["id"].asString());
    card.data.set("pointPath", path);
    JsonValue full = card.data["fullData"];
    if (full.isObject()) {
        full.set("config", path);
        // The changed object is put back into the card's data, because that data is what mUp sends
        // with the event.
        card.data.set("fullData", full);
    }
}

void ObjectsList::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    auto pressed = selected_mc;
    // Cleared before any early return, so a press that doesn't become a tap leaves no selected
    // card behind.
    selected_mc.reset();
    if (!pressed) return;
    fadeHighlight(*pressed, 0);
    // A tap counts only if the pointer is released over the card that was pressed, the card has
    // data and tapAllowed agrees.
    if (findButton() != pressed || pressed->data.isNull() || !tapAllowed()) return;
    // Comes before the event is built, so the data sent already has its path. A locked card is
    // still recorded in _selection but sends no event.
    acceptTap(*pressed);
    if (pressed->data["locked"].asBool()) return;
    BMParams params;
    params.set("type", _type);
    params.set("id", pressed->data["id"]);
    params.set("data", pressed->data);
    params.set("conf", conf);
    params.setFrom(this);
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
}

// Ends a press without the tap rule: the highlight fades and the selection is cleared, but no id
// is recorded and no event is sent.
void ObjectsList::superMUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    if (selected_mc) fadeHighlight(*selected_mc, 0);
    selected_mc.reset();
}
