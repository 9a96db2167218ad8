/*
 * Fetches one JSON record, lays it out as a scrolling page and fades its parts in one after
 * another. onDesignBuilt collects and stacks the parts, init scales them and sets their first
 * positions, and build starts the request. The answer passes through answered, which lets fill
 * check and place the picture and texts, moves the lower line and buttons if the description is
 * long, and ends in reveal. A failure leaves both shown_ and loader_ unset, so the next build asks
 * again. Presses arrive through mDown and mUp, which find the button by its position.
 */
#include "main/lx/About.h"

#include <cmath>

#include "main/lx/ExhibitInfo.h"
#include "main/lx/GalleryInfo.h"
#include "main/lx/Home.h"
#include "platform/design/DesignChild.h"
#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::Tween;
using platform::TweenProperty;

namespace {

// In button order: entry n belongs to btns[n], and reveal counts on the same order.
constexpr const char* LINK_KEYS[] = {"instagram", "facebook", "twitter"};

// When a part's fade begins, counted from the start of the reveal, and how long it lasts, both in
// seconds. The last button starts at 0.35 and is done at 0.45.
struct Fade {
    double delay;
    double seconds;
};
// The reveal, part by part: picture, title, subtitle, upper line, description, lower line and
// the three buttons.
constexpr Fade REVEAL[] = {{0, 0.1},      {0.05, 0.1}, {0.10, 0.1}, {0.15, 0.05}, {0.175, 0.1},
                           {0.225, 0.05}, {0.25, 0.1}, {0.30, 0.1}, {0.35, 0.1}};

// A null part, one that isn't a clip, or a clip with too few frames is left as it is, so a button
// without a pressed picture needs no special case.
void showFrame(DisplayObject* part, int frame) {
    auto* clip = dynamic_cast<platform::Clip*>(part);
    if (clip && clip->totalFrames() >= frame) clip->gotoAndStop(frame);
}

// A part keeps its own visible flag while a container above it is hidden, so the whole chain has
// to be checked before it may take a press.
bool shownThroughParents(const DisplayObject& part) {
    for (const DisplayObject* at = &part; at; at = at->parent())
        if (!at->visible()) return false;
    return true;
}

}  // namespace

About::About() {
    setVisible(false);
}

// The loader's handlers hold a bare pointer to this page, so an open request is closed before the
// page goes.
About::~About() {
    if (loader_) loader_->close();
}

void About::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    _useBlitMask = false;
    _built = false;
    setVisible(false);
    image_mc = platform::child<Image>(*this, "image_mc");
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    subtitle_txt = platform::child<platform::TextField>(*this, "subtitle_txt");
    info_txt = platform::child<platform::TextField>(*this, "info_txt");
    hline1_mc = platform::findChild(*this, "hline1_mc");
    hline2_mc = platform::findChild(*this, "hline2_mc");
    for (std::size_t at = 0; at < btns.size(); ++at)
        btns[at] = platform::findChild(*this, "btn" + std::to_string(at));
    preloader_mc = platform::child<platform::Clip>(*this, "preloader_mc");
    glow_mc = platform::findChild(*this, "glow_mc");

    const std::shared_ptr<DisplayObject> content[] = {image_mc,  title_txt, subtitle_txt,
                                                      hline1_mc, info_txt,  hline2_mc,
                                                      btns[0],   btns[1],   btns[2]};
    // The parts move under points_mc, later ones above earlier ones. init scales that container,
    // so from here on their positions are in design units. They stay hidden until an answer has
    // been accepted.
    for (const auto& part : content) {
        if (!part) continue;
        points_mc->addChild(part);
        part->setChildrenTouchable(false);
        showFrame(part.get(), 1);
        part->setVisible(false);
    }
    // An empty shape at the bottom of the stack; answered stretches it down to contentEnd_, so
    // that the content reaches a little below the buttons.
    end_mc = std::make_shared<platform::Shape>();
    end_mc->setName("end_mc");
    points_mc->addChildAt(end_mc, 0);
    // Both are laid over the content further down and must not catch its touches.
    for (const auto& part : {glow_mc, std::static_pointer_cast<DisplayObject>(preloader_mc)}) {
        if (!part) continue;
        part->setTouchable(false);
        part->setChildrenTouchable(false);
    }
    if (preloader_mc) preloader_mc->gotoAndStop(1);
    // The touch area and the indicator stay above the content.
    for (const auto& layer : {std::static_pointer_cast<DisplayObject>(hit_mc), scroll_mc})
        if (layer) addChild(layer);
    // The glow lies over the preloader, both over the content.
    for (const auto& part : {std::static_pointer_cast<DisplayObject>(preloader_mc), glow_mc})
        if (part) addChild(part);
}

void About::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    screenScale_ = scale;
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (backgroundShape()) paintRect(*backgroundShape(), 0xFFFFFF, 1, width, visibleHeight);
    hit_mc->clear();
    // Filled with zero alpha: nothing is seen, yet the area has a shape that can be hit.
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, width, visibleHeight);
    hit_mc->endFill();
    if (preloader_mc) {
        preloader_mc->setScaleX(scale);
        preloader_mc->setScaleY(scale);
        preloader_mc->setX(width / 2);
        preloader_mc->setY(visibleHeight / 2);
    }
    if (glow_mc) {
        // Dividing by the present scale recovers the design position, so a second init doesn't
        // scale it twice: x 60 at scale 2 is 30 in the design and becomes 90 at scale 3. The lower
        // bound avoids a division by zero.
        const double designX = glow_mc->x() / std::max(glow_mc->scaleX(), 1e-9);
        const double designY = glow_mc->y() / std::max(glow_mc->scaleY(), 1e-9);
        glow_mc->setScaleX(scale);
        glow_mc->setScaleY(scale);
        glow_mc->setX(designX * scale);
        glow_mc->setY(designY * scale);
    }
    // Works upwards from the bottom edge in design units. With height 960, scale 2 and buttons 40
    // high, the buttons go to 480 - 40 - 25 = 415 and the line to 390.
    const double buttonH = btns[0] ? btns[0]->height() : 0;
    buttonsY_ = height / scale - buttonH - BUTTONS_GAP;
    for (const auto& button : btns)
        if (button) button->setY(buttonsY_);
    lineY_ = static_cast<int>(buttonsY_) - BUTTONS_GAP;
    if (hline2_mc) hline2_mc->setY(lineY_);
}

// Opens the page: a record already shown is revealed again, a request under way is left to finish,
// and otherwise a new request starts with the preloader back on its first frame.
void About::build(const platform::XmlNode& section) {
    if (shown_) {
        reveal();
        return;
    }
    // A shown record is asked for once per run; a failed one again at the next opening.
    if (loader_) return;
    _built = true;
    section_ = section;
    if (image_mc) image_mc->setVisible(false);
    if (preloader_mc) {
        preloader_mc->gotoAndStop(1);
        preloader_mc->setVisible(true);
    }
    if (glow_mc) glow_mc->setVisible(true);
    loader_ = platform::HttpLoader::create();
    loader_->onComplete([this](const platform::HttpCompleteEvent& event) {
        // Empties the member first, so that a later build may ask again, while the local keeps the
        // loader alive until its own handler has returned.
        auto done = std::move(loader_);
        answered(event.text());
    });
    loader_->onError([this](const platform::HttpErrorEvent&) {
        auto done = std::move(loader_);
        fail();
    });
    loader_->load(Home::tokenRequest(section.childText("src"), platform::HttpMethod::Post));
}

// Read from the preloader instead of a flag of its own: visible on frame 2 means failed. A design
// without a preloader therefore reports no failure.
bool About::failed() const {
    return preloader_mc && preloader_mc->visible() && preloader_mc->currentFrame() == 2;
}

void About::fail() {
    if (!preloader_mc) return;
    preloader_mc->gotoAndStop(2);
    preloader_mc->setVisible(true);
}

std::array<std::string, 3> About::links() const {
    std::array<std::string, 3> found;
    for (std::size_t at = 0; at < found.size(); ++at)
        found[at] = answer_["data"][LINK_KEYS[at]].asString();
    return found;
}

void About::answered(const std::string& body) {
    std::optional<JsonValue> parsed = JsonValue::parse(body);
    // A body that can't be parsed is stored as an empty value, so nothing of an earlier answer
    // stays behind.
    answer_ = parsed ? *parsed : JsonValue();
    // Hidden before the record is checked; fail brings it back on its second frame.
    if (preloader_mc) preloader_mc->setVisible(false);
    const JsonValue data = answer_["data"];
    if (!fill(data)) {
        fail();
        return;
    }
    const std::array<std::string, 3> buttonLinks = links();
    for (std::size_t at = 0; at < btns.size(); ++at) {
        if (!btns[at]) continue;
        // A button without a link is dimmed and made untouchable, which is also what makes
        // buttonAt pass over it.
        const bool enabled = !buttonLinks[at].empty();
        btns[at]->setAlpha(enabled ? 1 : 0.5);
        btns[at]->setTouchable(enabled);
    }
    if (info_txt) {
        // A long description pushes the line and buttons down; a short one leaves them where init
        // put them. With the line at 390, a text ending at 380 gives 400, so the line moves to 400
        // and the buttons to 425.
        const double d = info_txt->y() + info_txt->height() + LINE_GAP;
        if (d > lineY_) {
            lineY_ = static_cast<int>(d);
            buttonsY_ = lineY_ + BUTTONS_GAP;
        }
    }
    if (hline2_mc) hline2_mc->setY(lineY_);
    for (const auto& button : btns)
        if (button) button->setY(buttonsY_);
    const double buttonH = btns[0] ? btns[0]->height() : 0;
    contentEnd_ = buttonsY_ + buttonH + END_GAP;
    end_mc->clear();
    end_mc->beginFill(0xFFFFFF, 0);
    // A strip one unit wide and fully transparent; only its height matters. Buttons at 425 that
    // are 40 high give 425 + 40 + 10 = 475.
    end_mc->drawRect(0, 0, 1, contentEnd_);
    end_mc->endFill();
    if (glow_mc) glow_mc->setVisible(false);
    for (const auto& part : {std::static_pointer_cast<DisplayObject>(title_txt),
                             std::static_pointer_cast<DisplayObject>(subtitle_txt),
                             std::static_pointer_cast<DisplayObject>(info_txt), hline1_mc,
                             hline2_mc, btns[0], btns[1], btns[2]})
        if (part) part->setVisible(true);
    // From now on build replays the reveal and sends no further request.
    shown_ = true;
    reveal();
}

// Needs a picture address and three string values, and stops at the first that is missing. An
// empty string is accepted as a text.
bool About::fill(const JsonValue& data) {
    const std::string picture = data["image"]["src"].asString();
    if (picture.empty() || !image_mc) return false;
    image_mc->init(picture, Image::Sizing::Cover, Image::MIDDLE);
    image_mc->setVisible(true);
    const std::pair<std::shared_ptr<platform::TextField>, const char*> texts[] = {
        {title_txt, "title"}, {subtitle_txt, "subtitle"}, {info_txt, "description"}};
    for (const auto& [field, key] : texts) {
        const JsonValue value = data[key];
        if (!value.isString() || !field) return false;
        // Lets the field grow with its text; answered reads the description's resulting height to
        // place what follows.
        field->setAutoSize(platform::AutoSize::Left);
        const std::string text = value.asString();
        field->setHtmlText(field == info_txt ? text : ExhibitInfo::upperText(text));
    }
    return true;
}

void About::reveal() {
    resetScroll(ScrollReset::Instant);
    const std::shared_ptr<DisplayObject> parts[] = {image_mc,  title_txt, subtitle_txt,
                                                    hline1_mc, info_txt,  hline2_mc,
                                                    btns[0],   btns[1],   btns[2]};
    for (std::size_t at = 0; at < std::size(parts); ++at) {
        const auto& part = parts[at];
        if (!part) continue;
        // A reveal started while an earlier one is running would otherwise have two fades setting
        // the same alpha.
        Tween::killTweensOf(part.get(), {TweenProperty::Alpha});
        double end = 1;
        // Entries 6 to 8 are the buttons, so entry 7 looks at link 1. One without a link stops at
        // the half alpha that answered gave it.
        if (at >= 6 && !links()[at - 6].size()) end = 0.5;
        part->setAlpha(0);
        platform::TweenOptions options;
        options.delay = REVEAL[at].delay;
        options.ease = platform::Easing::linear;
        Tween::to(*part, REVEAL[at].seconds, {{TweenProperty::Alpha, end}}, options);
    }
}

// The parts don't take touches themselves, so the button is found by testing the stage point
// against each shape. Null when no usable button lies there.
std::shared_ptr<DisplayObject> About::buttonAt(double stageX, double stageY) const {
    for (const auto& button : btns) {
        if (button && button->touchable() && shownThroughParents(*button) &&
            button->hitTestPoint(stageX, stageY, platform::HitTest::Shape))
            return button;
    }
    return nullptr;
}

void About::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    // Kept until the release, so mUp can restore this button's frame wherever the pointer has gone
    // by then.
    pressed_ = buttonAt(event.stageX(), event.stageY());
    if (pressed_) showFrame(pressed_.get(), 2);
}

void About::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    if (pressed_) showFrame(pressed_.get(), 1);
    pressed_.reset();
    // Without an event there is no release point, and after a scroll the release ends a drag; in
    // both cases the frame is restored but no link opens.
    if (!event || wasScrolled) return;
    const auto button = buttonAt(event->stageX(), event->stageY());
    if (!button) return;
    for (std::size_t at = 0; at < btns.size(); ++at) {
        // Only web links leave the app from the answer's text.
        const std::string link = links()[at];
        if (btns[at] == button && GalleryInfo::isWebLink(link))
            platform::Services::urlOpener()->open(link);
    }
}
