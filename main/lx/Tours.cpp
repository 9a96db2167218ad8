/*
 * Shows one tour record at a time and swaps it as a whole. build() starts the first load, load()
 * keeps a single HttpLoader going, and answered() turns the JSON into Lines through readRecord()
 * before it fills the page and starts fadeIn(). An arrow tap goes through step(), which empties
 * the page with clearContent() and loads the neighbour whose id stands in record_. shown_ holds
 * from an accepted answer until the next clearContent() and gates both the repeated fade and the
 * request tap. onDesignBuilt() looks up the parts that init() later scales and places.
 */
#include "main/lx/Tours.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/Home.h"
#include "platform/design/DesignChild.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::JsonValue;

namespace {

// Both values are seconds, with start counted from the delay given to fadeIn(), and an entry
// belongs to the part at the same index in contentParts(). Neighbouring fades may overlap: the
// address runs from 0.125 to 0.225 while the price begins at 0.175. The last one ends at 0.4.
struct Fade {
    double start;
    double seconds;
};
// The eight content parts in page order: picture, title, rule, address, price, length, rule,
// description.
constexpr Fade FADES[] = {{0, 0.1},     {0.05, 0.1},  {0.1, 0.05},   {0.125, 0.1},
                          {0.175, 0.1}, {0.225, 0.1}, {0.325, 0.05}, {0.35, 0.05}};

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

std::shared_ptr<platform::TextField> boxText(const std::shared_ptr<platform::DisplayObject>& box) {
    return box ? platform::child<platform::TextField>(*box, "txt") : nullptr;
}

// The dash for a missing value is set as it stands, even where cutting is asked for.
void setBoxLine(const std::shared_ptr<platform::DisplayObject>& box, const std::string& text,
                bool cut) {
    auto field = boxText(box);
    if (!field) return;
    field->setText(cut && text != "-" ? BMUtils::cutSingleLine(*field, text) : text);
}

// A price that is neither absent, empty nor zero, as received.
std::string priceText(const JsonValue& price) {
    // An empty result makes readRecord() show a dash. The number 0 and the string "0" both give
    // one, as do null and an object, while the string "45" ends up as "$45 - UP TO FIVE PEOPLE".
    if (price.isNumber()) return price.asNumber() == 0 ? std::string() : price.asString();
    if (price.isString()) {
        const std::string text = price.asString();
        return text == "0" ? std::string() : text;
    }
    return {};
}

// The id of a neighbouring tour, or -1 for none. Only a whole number enters a URL.
long long neighbour(const JsonValue& value) {
    // The upper bound keeps the number within what a double holds exactly and the cast within long
    // long. 12.5 and NaN fail the floor comparison, infinity fails the bound, and 0 passes as a
    // real id.
    if (!value.isNumber()) return -1;
    const double number = value.asNumber();
    if (number != std::floor(number) || number < 0 || number > 1e15) return -1;
    return static_cast<long long>(number);
}

}  // namespace

// All checks come before the first write, so a refused record leaves lines untouched. Picture
// source, title and description must be strings. A missing address or price merely becomes a dash,
// but a length that is neither null nor a string refuses the whole record.
bool Tours::readRecord(const JsonValue& record, Lines& lines) {
    if (!record.isObject()) return false;
    const JsonValue image = record["image"];
    const JsonValue title = record["title"];
    const JsonValue description = record["description"];
    const JsonValue length = record["length"];
    if (!image.isObject() || !image["src"].isString() || !title.isString() ||
        !description.isString())
        return false;
    if (!length.isNull() && !length.isString()) return false;
    lines.picture = image["src"].asString();
    lines.title = upper(title.asString());
    const std::string address = record["address"].isString() ? record["address"].asString() : "";
    lines.address = address.empty() ? std::string("-") : upper(address);
    const std::string price = priceText(record["price"]);
    lines.price = price.empty() ? std::string("-")
                                : platform::Url::replaceFirst(PRICE_LABEL, "[price]", price);
    const std::string lengthText = length.isString() ? length.asString() : "";
    lines.length = lengthText.empty()
                       ? std::string("-")
                       : platform::Url::replaceFirst(LENGTH_LABEL, "[length]", upper(lengthText));
    lines.description = description.asString();
    lines.previous = !record["previous"].isNull();
    lines.next = !record["next"].isNull();
    return true;
}

Tours::Tours() {
    setVisible(false);
}

Tours::~Tours() {
    // The loader's callbacks hold a bare this, so they must be detached before the object goes.
    removeLoader();
}

void Tours::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    image_mc = platform::child<Image>(*this, "image_mc");
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    hline1_mc = platform::findChild(*this, "hline1_mc");
    address_mc = platform::findChild(*this, "address_mc");
    price_mc = platform::findChild(*this, "price_mc");
    length_mc = platform::findChild(*this, "length_mc");
    hline2_mc = platform::findChild(*this, "hline2_mc");
    info_txt = platform::child<platform::TextField>(*this, "info_txt");
    preloader_mc = platform::child<platform::Clip>(*this, "preloader_mc");
    prev_btn = platform::findChild(*this, "prev_btn");
    next_btn = platform::findChild(*this, "next_btn");
    prevDis_mc = platform::findChild(*this, "prevDis_mc");
    nextDis_mc = platform::findChild(*this, "nextDis_mc");
    request_btn = platform::findChild(*this, "request_btn");
    // The content moves into points_mc so that it is scrolled, scaled and masked as one. The
    // preloader, arrows and request button stay direct children of the page and keep their place
    // while the content moves.
    for (const auto& part : contentParts()) {
        points_mc->addChild(part);
        part->setVisible(false);
    }
    if (preloader_mc) {
        preloader_mc->setTouchable(false);
        preloader_mc->gotoAndStop(1);
        addChild(preloader_mc);
    }
    for (const auto& part : {prevDis_mc, nextDis_mc, prev_btn, next_btn, request_btn})
        if (part) addChild(part);
    if (prev_btn)
        prevTap_.attach(*prev_btn, [this](const platform::PointerEvent&) { step("previous"); });
    if (next_btn)
        nextTap_.attach(*next_btn, [this](const platform::PointerEvent&) { step("next"); });
    if (request_btn)
        requestTap_.attach(*request_btn, [this](const platform::PointerEvent&) { requestTap(); });
    setArrow(prev_btn, prevDis_mc, false);
    setArrow(next_btn, nextDis_mc, false);
    enableRequest(false);
    _scrollingAlways = true;
    _useBlitMask = false;
    setVisible(false);
}

// The order must match FADES. A part absent from the design is left out, which moves the parts
// after it up to earlier fade times.
std::vector<std::shared_ptr<platform::DisplayObject>> Tours::contentParts() const {
    std::vector<std::shared_ptr<platform::DisplayObject>> parts;
    for (const std::shared_ptr<platform::DisplayObject>& part :
         {std::static_pointer_cast<platform::DisplayObject>(image_mc),
          std::static_pointer_cast<platform::DisplayObject>(title_txt), hline1_mc, address_mc,
          price_mc, length_mc, hline2_mc,
          std::static_pointer_cast<platform::DisplayObject>(info_txt)})
        if (part) parts.push_back(part);
    return parts;
}

// Later calls ignore their arguments and just replay the fade if a tour is on show. built_ is set
// before the load, so a call made while the first answer is pending starts no second request. No
// tour id is known at this point, hence the -1.
void Tours::build(const std::string& server, const platform::XmlNode& section) {
    if (built_) {
        if (shown_) fadeIn(0);
        return;
    }
    built_ = true;
    server_ = server;
    section_ = section;
    load(section_.childText("launch"), -1);
}

// loader_ is emptied before close(), so loading() is already false and a nested call would find
// nothing to do. The local pointer keeps the loader alive until its listeners are gone.
void Tours::removeLoader() {
    if (!loader_) return;
    auto loader = std::move(loader_);
    loader->close();
    loader->removeAllEventListeners();
}

// Dropping the previous loader first means that an older answer cannot overwrite a newer tour.
// With server "S" and id 7, the template "[server-url]/tours/[id]" gives "S/tours/7". The
// listeners are attached before the request starts, so no result can come too early for them.
void Tours::load(const std::string& urlTemplate, long long id) {
    removeLoader();
    std::string url = platform::Url::replaceFirst(urlTemplate, "[server-url]", server_);
    url = platform::Url::fill(url, "[id]", std::to_string(id));
    platform::HttpRequest request = Home::tokenRequest(url, platform::HttpMethod::Get);
    loader_ = platform::HttpLoader::create();
    loader_->onComplete([this](const platform::HttpCompleteEvent& event) { answered(event); });
    loader_->onError([this](const platform::HttpErrorEvent&) { failedLoad(); });
    loader_->load(request);
}

// Frame 2 is the error look that failed() tests for; clearContent() goes back to frame 1 before
// the next load.
void Tours::failedLoad() {
    removeLoader();
    if (preloader_mc) {
        preloader_mc->gotoAndStop(2);
        preloader_mc->setVisible(true);
    }
}

bool Tours::failed() const {
    return preloader_mc && preloader_mc->visible() && preloader_mc->currentFrame() == 2;
}

void Tours::answered(const platform::HttpCompleteEvent& event) {
    removeLoader();
    const std::optional<JsonValue> answer = JsonValue::parse(event.text());
    if (preloader_mc) preloader_mc->setVisible(false);
    Lines lines;
    // Text that isn't JSON and a record that readRecord() refuses end the same way as a network
    // error, and failedLoad() brings back the preloader hidden just above. record_ then keeps the
    // earlier tour, but shown_ is false, so requestTap() doesn't report it.
    if (!answer || !readRecord((*answer)["data"], lines)) {
        failedLoad();
        return;
    }
    record_ = (*answer)["data"];
    if (image_mc) image_mc->init(lines.picture, Image::Sizing::Cover);
    if (title_txt) title_txt->setText(BMUtils::cutSingleLine(*title_txt, lines.title));
    setBoxLine(address_mc, lines.address, true);
    setBoxLine(price_mc, lines.price, false);
    setBoxLine(length_mc, lines.length, false);
    if (info_txt) info_txt->setHtmlText(lines.description);
    setArrow(prev_btn, prevDis_mc, lines.previous);
    setArrow(next_btn, nextDis_mc, lines.next);
    for (const auto& part : contentParts())
        part->setVisible(true);
    shown_ = true;
    fadeIn(0);
}

// Running tweens are killed before alpha is set to 0, since a replay could otherwise have two
// tweens driving the same part. The request button comes alive at once and doesn't wait for the
// fades.
void Tours::fadeIn(double delay) {
    resetScroll();
    const auto parts = contentParts();
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    for (std::size_t i = 0; i < parts.size() && i < std::size(FADES); ++i) {
        platform::Tween::killTweensOf(parts[i].get());
        parts[i]->setAlpha(0);
        options.delay = delay + FADES[i].start;
        platform::Tween::to(*parts[i], FADES[i].seconds, {{platform::TweenProperty::Alpha, 1}},
                            options);
    }
    enableRequest(true);
}

// The pending load goes first so that its answer can't refill the emptied page. Killing a fade
// halfway would leave a part partly transparent, so alpha is put back to 1. record_ is kept.
void Tours::clearContent() {
    removeLoader();
    resetScroll();
    for (const auto& part : contentParts()) {
        platform::Tween::killTweensOf(part.get());
        part->setVisible(false);
        part->setAlpha(1);
    }
    if (image_mc) image_mc->clear();
    if (title_txt) title_txt->setText("");
    for (const auto& box : {address_mc, price_mc, length_mc})
        if (auto field = boxText(box)) field->setText("");
    if (info_txt) info_txt->setText("");
    setArrow(prev_btn, prevDis_mc, false);
    setArrow(next_btn, nextDis_mc, false);
    enableRequest(false);
    shown_ = false;
    if (preloader_mc) {
        preloader_mc->gotoAndStop(1);
        preloader_mc->setVisible(true);
    }
}

void Tours::step(const char* key) {
    // The id is checked before anything is cleared, so a tap without a usable neighbour leaves the
    // current tour in place.
    const long long id = neighbour(record_[key]);
    if (id < 0) return;
    clearContent();
    load(section_.childText("src"), id);
}

void Tours::requestTap() {
    if (!shown_) return;
    BMParams params;
    params.set("code", "request-tour");
    // Id and name come from the raw record, so the form receives the title as the server wrote it,
    // not the upper-case, shortened line on the page.
    params.set("tourID", record_["id"]);
    params.set("tourName", record_["title"]);
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
}

// The arrow and its disabled picture are opposites: one is shown exactly when the other is hidden.
void Tours::setArrow(const std::shared_ptr<platform::DisplayObject>& arrow,
                     const std::shared_ptr<platform::DisplayObject>& disabled, bool on) {
    if (arrow) {
        arrow->setVisible(on);
        arrow->setTouchable(on);
    }
    if (disabled) disabled->setVisible(!on);
}

void Tours::enableRequest(bool on) {
    if (!request_btn) return;
    request_btn->setAlpha(on ? 1 : DISABLED_ALPHA);
    request_btn->setTouchable(on);
}

bool Tours::requestEnabled() const {
    return request_btn && request_btn->touchable() && request_btn->alpha() == 1;
}

// Positions are multiplied by scale where they stand, so the parts must still have their design
// coordinates on entry.
void Tours::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (preloader_mc) {
        preloader_mc->setScaleX(scale);
        preloader_mc->setScaleY(scale);
        preloader_mc->setX(std::round(width / 2));
        preloader_mc->setY(std::round(visibleHeight / 2));
    }
    double requestTop = height;
    if (request_btn) {
        request_btn->setScaleX(scale);
        request_btn->setScaleY(scale);
        request_btn->setX(request_btn->x() * scale);
        // The scaled x serves as the margin, half of it below the button and half above. With
        // height 1000, margin 40 and a button 100 high, the button goes to 880 and the content
        // ends at 860.
        const double margin = request_btn->x();
        request_btn->setY(height - request_btn->height() - margin / 2);
        requestTop = request_btn->y() - margin / 2;
    }
    for (const auto& part : {prev_btn, next_btn, prevDis_mc, nextDis_mc}) {
        if (!part) continue;
        part->setScaleX(scale);
        part->setScaleY(scale);
        part->setX(part->x() * scale);
        part->setY(part->y() * scale);
    }
    if (backgroundShape()) paintRect(*backgroundShape(), 0xFFFFFF, 1, width, height);
    // The picture's y is measured inside points_mc, which is itself scaled, so it is multiplied to
    // get page coordinates. Hit area and mask both span from here to requestTop: 180 to 860 makes
    // 680. The hit area keeps a height of at least 1, while the mask may shrink to 0.
    const double top = image_mc ? image_mc->y() * scale : 0;
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, width, std::max(1.0, requestTop - top));
    hit_mc->endFill();
    hit_mc->setY(top);
    // The mask is created once; later calls just repaint and move it.
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        addChild(pointsMask_mc);
        points_mc->setMask(pointsMask_mc);
    }
    paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, std::max(0.0, requestTop - top));
    pointsMask_mc->setY(top);
    // Adding the controls again puts them in front of the mask shape, which was added after them.
    for (const auto& part : {prevDis_mc, nextDis_mc, prev_btn, next_btn, request_btn})
        if (part) addChild(part);
}
