/*
 * Fits a card of stacked blocks to the screen and turns taps on its two picture tiles into events.
 * onDesignBuilt must run first: it binds the parts, creates empty containers for missing blocks
 * and records the vertical gaps as shares of the free height. init then spreads those shares over
 * the real screen, and the setters fill in texts and tiles. showMe slides the card in and lets
 * touches through only when the entrance is over, while hideMe shuts them off at once. Each tile
 * keeps its exhibit in a Holder, which clickHolder reads when it reports.
 */
#include "main/lx/HomePopup.h"

#include <algorithm>
#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/Image.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/text/TextCase.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;
using platform::Tween;

namespace {

constexpr const char* HOLDER_NAMES[] = {"img0", "img1"};

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

double bottomOf(const DisplayObject& part) {
    return part.y() + part.height();
}

// A part that is missing or of another type is replaced by an empty one under the same name, so
// the layout code can use the blocks without null checks.
template <typename T>
std::shared_ptr<T> partOrEmpty(platform::Container& holder, const char* name) {
    if (auto found = platform::child<T>(holder, name)) return found;
    auto made = std::make_shared<T>();
    made->setName(name);
    holder.addChild(made);
    return made;
}

platform::TweenOptions linear(double delay = 0) {
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    options.delay = delay;
    return options;
}

}  // namespace

HomePopup::~HomePopup() {
    // The stage can outlive the card and its listener captures this, so it has to be removed here.
    stopWatchingStage();
    Tween::killTweensOf(this);
}

void HomePopup::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    if (!bg_mc) bg_mc = partOrEmpty<platform::Container>(*this, "bg_mc");
    close_btn = platform::findChild(*this, "close_btn");
    title_mc = partOrEmpty<platform::Container>(*this, "title_mc");
    titles_mc = partOrEmpty<platform::Container>(*this, "titles_mc");
    images_mc = partOrEmpty<platform::Container>(*this, "images_mc");
    nums_mc = partOrEmpty<platform::Container>(*this, "nums_mc");
    for (std::size_t index = 0; index < holders_.size(); ++index) {
        Holder& holder = holders_[index];
        holder.part = partOrEmpty<platform::Container>(*images_mc, HOLDER_NAMES[index]);
        holder.title = platform::child<TextField>(*holder.part, "title_txt");
        holder.info = platform::child<TextField>(*holder.part, "info_txt");
        holder.over = platform::findChild(*holder.part, "over_mc");
        holder.img = platform::child<Image>(*holder.part, "img");
        holder.startY = holder.part->y();
        holder.part->setTouchable(true);
        // With its children out of play, a tile takes the touch as a whole, wherever it is hit.
        holder.part->setChildrenTouchable(false);
        if (holder.over) holder.over->setAlpha(0);
        if (holder.img) holder.img->setVisible(true);
    }
    startY_ = y();
    setVisible(false);
    setTouchesOn(false);

    // The free height is what the blocks leave of the background. A background of 1000 with blocks
    // of 100, 200, 50 and 450 leaves 200; a title at y 50 then gets a share of 50 / 200 = 0.25.
    const double free = std::max(0.0, bg_mc->height() - title_mc->height() - titles_mc->height() -
                                          nums_mc->height() - images_mc->height());
    // A design that leaves no free height stacks the blocks without gaps.
    auto share = [free](double gap) { return free > 0 ? gap / free : 0.0; };
    // The order is from top to bottom: above the title, then above titles_mc, images_mc and
    // nums_mc. init reads the shares by these positions.
    shares_ = {share(title_mc->y()), share(titles_mc->y() - bottomOf(*title_mc)),
               share(images_mc->y() - bottomOf(*titles_mc)),
               share(nums_mc->y() - bottomOf(*images_mc))};
    // Hides the city line until a location is set.
    setLocation("");
    if (close_btn)
        closeTap_.attach(*close_btn, [this](const platform::PointerEvent&) { hideMe(); });
}

void HomePopup::setTouchesOn(bool on) {
    setTouchable(on);
    setChildrenTouchable(on);
}

void HomePopup::init(double width, double height, double scale) {
    // Positions are multiplied by the scale in place, so a second pass would scale them again.
    if (laidOut_) return;
    laidOut_ = true;
    bg_mc->setWidth(width);
    bg_mc->setHeight(height);
    if (close_btn) {
        close_btn->setScaleX(scale);
        close_btn->setScaleY(scale);
        close_btn->setX(close_btn->x() * scale);
        close_btn->setY(close_btn->y() * scale);
    }
    const std::shared_ptr<platform::Container> blocks[] = {title_mc, titles_mc, nums_mc, images_mc};
    double used = 0;
    for (const auto& block : blocks) {
        block->setScaleX(scale);
        block->setScaleY(scale);
        block->setX(block->x() * scale);
        // Read after the block's scale is set, so that the free height below is worked out from
        // the sizes in use on this screen.
        used += block->height();
    }
    const double free = std::max(0.0, height - used);
    title_mc->setY(shares_[0] * free);
    titles_mc->setY(bottomOf(*title_mc) + shares_[1] * free);
    images_mc->setY(bottomOf(*titles_mc) + shares_[2] * free);
    // The cap keeps the last block's lower edge on the background when the blocks need more than
    // the screen: at height 1000 a block of 50 starts at 950 at the lowest.
    nums_mc->setY(std::min(bottomOf(*images_mc) + shares_[3] * free,
                           std::floor(bg_mc->height() - nums_mc->height())));
}

// The card starts 150 above its resting place and drops to startY_ while it fades in. Touches come
// on after delay + SHOW_TIME, about 167 ms with no delay, so a tap cannot hit a tile that is still
// moving.
void HomePopup::showMe(double delay) {
    Tween::killTweensOf(this);
    setAlpha(0);
    setVisible(true);
    setY(startY_ - ENTRANCE_DROP);
    platform::TweenOptions drop;
    drop.ease = platform::Easing::easeOutCubic;
    drop.delay = delay;
    Tween::to(*this, SHOW_TIME, {{Tween::Property::Y, startY_}}, drop);
    Tween::to(*this, SHOW_TIME, {{Tween::Property::Alpha, 1}}, linear(delay));
    std::weak_ptr<platform::EventDispatcher> self = weak_from_this();
    platform::DelayedCall::call(&touchKey_, (delay + SHOW_TIME) * 1000, [self, this] {
        // The weak pointer is checked before this is used, since the card may be gone when the
        // call comes due.
        if (self.lock()) setTouchesOn(true);
    });
}

void HomePopup::hideMe(double delay, bool atOnce) {
    setTouchesOn(false);
    // Without this, a hide during the entrance would be followed by the pending call turning
    // touches back on.
    platform::DelayedCall::killOf(&touchKey_);
    if (atOnce) {
        setVisible(false);
        return;
    }
    // Only the alpha tween is dropped, so an entrance still running finishes its slide to startY_
    // while the card fades out.
    Tween::killTweensOf(this, {Tween::Property::Alpha});
    platform::TweenOptions fade = linear(delay);
    fade.visibleAtEnd = false;
    Tween::to(*this, HIDE_TIME, {{Tween::Property::Alpha, 0}}, fade);
}

void HomePopup::setUserName(const std::string& name) {
    if (auto field = platform::child<TextField>(*title_mc, "uname_txt"))
        field->setText(upper(name));
}

void HomePopup::setLine(const char* name, const std::string& text) {
    auto line = platform::child<platform::Container>(*titles_mc, name);
    if (!line) return;
    if (auto field = platform::child<TextField>(*line, "txt")) {
        field->setAutoSize(platform::AutoSize::Left);
        field->setText(upper(text));
    }
    const double scale = titles_mc->scaleX() != 0 ? titles_mc->scaleX() : 1;
    line->setX(std::floor((bg_mc->width() / scale - line->width()) / 2));
}

void HomePopup::setDate(const std::string& date) {
    setLine("date_mc", date);
}

// An empty location hides the line and leaves its old text in place; any other text shows it and
// centres it again.
void HomePopup::setLocation(const std::string& location) {
    auto line = platform::findChild(*titles_mc, "location_mc");
    if (!line) return;
    line->setVisible(!location.empty());
    if (!location.empty()) setLine("location_mc", location);
}

std::string HomePopup::countText(long long count) {
    return count < 100 ? std::to_string(count) : "99+";
}

// Gives null when the block or its text field is missing, and the two number setters then do
// nothing.
std::shared_ptr<TextField> HomePopup::numText(const char* name) const {
    auto block = platform::child<platform::Container>(*nums_mc, name);
    return block ? platform::child<TextField>(*block, "txt") : nullptr;
}

void HomePopup::setExhibitsNum(long long count) {
    if (auto field = numText("num0_mc")) field->setText(countText(count));
}

void HomePopup::setToursNum(long long count) {
    if (auto field = numText("num1_mc")) field->setText(countText(count));
}

// Fills one tile and may be called again for another exhibit. The name is put in capitals before
// it is cut, so the cut is measured on the letters shown. An excerpt that is missing, empty or not
// a string becomes "...".
void HomePopup::fillHolder(std::size_t index, const JsonValue& exhibit) {
    Holder& holder = holders_[index];
    if (holder.title)
        holder.title->setText(BMUtils::cutSingleLine(
            *holder.title, upper(exhibit["name"].asString()), BMUtils::TextMarkup::Html));
    if (holder.info) {
        const JsonValue excerpt = exhibit["excerpt"];
        const bool hasText = excerpt.isString() && !excerpt.asString().empty();
        holder.info->setText(hasText ? BMUtils::cutMultiLine(excerpt.asString(), *holder.info,
                                                             BMUtils::TextMarkup::Html)
                                     : "...");
    }
    if (holder.img) holder.img->init(exhibit["image"]["src"].asString(), Image::Sizing::Cover);
    holder.conf = exhibit;
    // The listeners are added on the first fill only, so a refill does not double the reports.
    // clickHolder reads conf at the tap and so sends the latest exhibit.
    if (!pressListeners_[index])
        pressListeners_[index] = holder.part->addEventListener(
            platform::PointerEvent::DOWN, [this, index](platform::Event&) { pressHolder(index); });
    if (!holderTaps_[index].isAttached())
        holderTaps_[index].attach(
            *holder.part, [this, index](const platform::PointerEvent&) { clickHolder(index); });
}

void HomePopup::hideHolder(std::size_t index, bool hidden) {
    holders_[index].hidden = hidden;
    holders_[index].part->setVisible(!hidden);
    arrangeHolders();
}

// Positions are worked out from the design's startY each time, so tiles can be hidden and shown in
// any order. With tiles at 0 and 300, hiding the first moves the second to 0 and showing it again
// returns the second to 300. With both hidden the whole block goes.
void HomePopup::arrangeHolders() {
    Holder& first = holders_[0];
    Holder& second = holders_[1];
    images_mc->setVisible(!(first.hidden && second.hidden));
    first.part->setY(first.startY);
    // A lone second exhibit takes the first tile's place.
    second.part->setY(first.hidden && !second.hidden ? first.startY : second.startY);
}

void HomePopup::pressHolder(std::size_t index) {
    if (auto over = holders_[index].over)
        Tween::to(*over, PRESS_TIME, {{Tween::Property::Alpha, PRESSED_ALPHA}}, linear());
    // One stage listener serves both tiles; while the watched stage is alive, another press adds
    // none.
    if (!stage_.expired() || !stage()) return;
    stage_ = stage()->weak_from_this();
    stageUpListener_ = stage()->addEventListener(platform::PointerEvent::UP,
                                                 [this](platform::Event&) { releaseHighlights(); });
}

// Runs on a release anywhere on the stage, so a finger that left the tile still clears it. The
// listener does not know which tile was pressed, so both are faded.
void HomePopup::releaseHighlights() {
    stopWatchingStage();
    for (const Holder& holder : holders_)
        if (holder.over)
            Tween::to(*holder.over, PRESS_TIME, {{Tween::Property::Alpha, 0}}, linear());
}

void HomePopup::stopWatchingStage() {
    if (auto board = stage_.lock())
        board->removeEventListener(platform::PointerEvent::UP, stageUpListener_);
    stage_.reset();
    stageUpListener_ = 0;
}

void HomePopup::clickHolder(std::size_t index) {
    // Hidden before the event goes out, so listeners find the card already closed and taking no
    // touches.
    hideMe(0, true);
    if (auto over = holders_[index].over)
        Tween::to(*over, PRESS_TIME, {{Tween::Property::Alpha, 0}}, linear());
    BMParams params;
    params.set("data", holders_[index].conf);
    BMEvent report(BMEvent::POINTS_SELECT, params);
    dispatchEvent(report);
}
