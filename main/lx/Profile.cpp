/*
 * Shows the user's profile on top of the ObjectsList machinery, with an avatar panel and a bottom
 * bar in place of cards. onDesignBuilt collects the parts and wires the taps, build passes the
 * configuration on, and init lays the parts out. listLoaded reads the user's answer, reveals the
 * panel and the bar, sets the avatar and then gives the list base an empty page. Most buttons end
 * as a POINTS_SELECT event from report, while add_mc runs the PremiumInfo gate, which comes back
 * through callByName.
 */
#include "main/lx/Profile.h"

#include <cmath>

#include "main/lx/IndexLX.h"
#include "main/lx/TinyAvatar.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"

using platform::JsonValue;

namespace {

constexpr const char* PANEL_BUTTONS[] = {"notes_mc", "inquiries_mc", "add_mc"};
constexpr const char* BAR_BUTTONS[] = {"art_mc", "exhibits_mc", "galleries_mc", "tours_mc"};

}  // namespace

Profile::Profile() : camera_(std::make_unique<CameraHandler>()) {
    block_ = std::make_shared<platform::Shape>();
    block_->setName("block_mc");
    block_->setVisible(false);
}

Profile::~Profile() {
    // The block may hang in the page's parent rather than in the page, so it does not go away with
    // the page's own children and is taken out here.
    if (block_->parent()) block_->parent()->removeChild(*block_);
}

void Profile::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    panel_mc = platform::findChild(*this, "panel_mc");
    bottom_mc = platform::findChild(*this, "bottom_mc");
    if (panel_mc) {
        avatar_mc = platform::findChild(*panel_mc, "avatar_mc");
        for (const char* name : PANEL_BUTTONS)
            if (auto found = platform::findChild(*panel_mc, name))
                buttons_.emplace_back(name, found);
        // The unscaled design position, taken before init changes y; init multiplies this value
        // and not the current one.
        panelDesignY_ = panel_mc->y();
    }
    if (bottom_mc)
        for (const char* name : BAR_BUTTONS)
            if (auto found = platform::findChild(*bottom_mc, name))
                buttons_.emplace_back(name, found);
    // Looks in buttons_, so it has to follow both loops that fill it.
    add_mc = button("add_mc");
    if (auto empty = platform::findChild(*this, "empty_mc")) {
        // Detached from its design parent first; raiseParts later adds the label to the page at
        // its proper depth.
        if (empty->parent()) empty->parent()->removeChild(*empty);
        setEmptyLabel(empty);
    }
    avatar_.bind(avatar_mc);

    // Bottom to top: refresh spinner, content, panel, bottom bar, empty view, touch area, the
    // scroll bar. The touch area covers only the room between the panel and the bottom bar, so
    // the buttons take their taps directly.
    raiseParts();
    if (preloader_mc) preloader_mc->setVisible(false);
    if (panel_mc) panel_mc->setVisible(false);
    if (bottom_mc) bottom_mc->setVisible(false);
    if (emptyLabel_mc) emptyLabel_mc->setVisible(false);
    setScrollingAlways(true);

    for (const auto& [name, found] : buttons_) {
        auto tap = std::make_unique<TapHandler>();
        // A copy of its own for the handler to keep; a C++17 lambda cannot capture a structured
        // binding.
        const std::string which = name;
        tap->attach(*found, [this, which](const platform::PointerEvent&) { btnClick(which); });
        taps_.push_back(std::move(tap));
    }
    if (avatar_mc) {
        // With its children out of the way, a tap on the picture or the label lands on avatar_mc
        // itself, where the handler sits.
        avatar_mc->setChildrenTouchable(false);
        auto tap = std::make_unique<TapHandler>();
        tap->attach(*avatar_mc, [this](const platform::PointerEvent&) { camera_->browse(); });
        taps_.push_back(std::move(tap));
    }
    // The container is looked up when it is asked for, not now, because the page may get its
    // parent only later. Without a parent the page itself serves.
    avatar_.listen(*camera_, block_,
                   [this]() -> platform::Container* { return parent() ? parent() : this; });
}

std::shared_ptr<platform::DisplayObject> Profile::button(const std::string& name) const {
    for (const auto& [known, found] : buttons_)
        if (known == name) return found;
    return nullptr;
}

void Profile::build(const platform::XmlNode& section, const std::string& type,
                    const std::string& align) {
    if (_built) return;
    // Both stay hidden until listLoaded has a readable answer to show.
    if (panel_mc) panel_mc->setVisible(false);
    if (bottom_mc) bottom_mc->setVisible(false);
    section_ = section;
    camera_->setUploadPath(section.childText("avatar-upload"));
    const platform::XmlNode failure = section.child("messages").child("upload-error");
    camera_->setErrorTexts(failure.childText("title"), failure.childText("message"));
    avatar_.setMessages(section.child("messages"));
    // Runs last, so the section, the upload path and the messages are in place before the list
    // base starts its work.
    ObjectsList::build(section, type, align);
}

void Profile::reset() {
    ObjectsList::reset();
    avatar_.clear();
    if (bottom_mc) bottom_mc->setVisible(false);
    section_ = platform::XmlNode();
}

double Profile::showMe(double delay) {
    const double shown = ObjectsList::showMe(delay);
    // Set again at each showing, so a change of the login state's flag takes effect the next time
    // the page appears.
    if (add_mc) add_mc->setVisible(!IndexLX::BUYER_QUESTIONS_ANSWERED);
    return shown;
}

void Profile::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    paintRect(*block_, 0x000000, 0.5, width, height);
    if (panel_mc) {
        panel_mc->setScaleX(scale);
        panel_mc->setScaleY(scale);
        // Starts from the design position so that repeated calls do not add up: 100 at scale 0.5
        // gives 50 each time, where scaling the current y would give 25 the second time.
        panel_mc->setY(panelDesignY_ * scale);
    }
    double barTop = visibleHeight;
    if (bottom_mc) {
        bottom_mc->setScaleX(scale);
        bottom_mc->setScaleY(scale);
        // Read after scaling, so that the bar's real height puts its lower edge on the bottom of
        // the page.
        bottom_mc->setY(height - bottom_mc->height());
        barTop = bottom_mc->y();
    }
    const double panelBottom = panel_mc ? panel_mc->y() + panel_mc->height() : 0;
    const double barHeight = bottom_mc ? bottom_mc->height() : 0;
    // Fills the gap between panel and bar: with a visible height of 960, a bar of 100 and a panel
    // ending at 380, the area is 480 high and starts at 380. The clamp keeps a tall panel from
    // giving a negative height.
    paintRect(*hit_mc, 0x000000, 0, width, std::max(0.0, visibleHeight - barHeight - panelBottom));
    hit_mc->setY(panelBottom);
    if (preloader_mc) {
        // Divided by scale, so the position comes out at the middle once scale is applied to it:
        // 640 wide at 0.5 gives 640, which is drawn at 320.
        preloader_mc->setX(width / 2 / scale);
        preloader_mc->setY(height / 2 / scale);
    }
    if (emptyLabel_mc) {
        const double top = ntpreloader_mc ? ntpreloader_mc->y() : 0;
        emptyLabel_mc->setX(width / 2);
        // Halfway between the two edges, cut to a whole number: 301 and 860 give 580.5 and so 580.
        emptyLabel_mc->setY(std::trunc((top + barTop) / 2));
    }
    raiseParts();
}

void Profile::raiseParts() {
    // The list order is the depth order, lowest first, because each part is added on top of the
    // last. hit_mc is converted since a braced list needs a single element type.
    for (const auto& part : {panel_mc, bottom_mc, emptyLabel_mc,
                             std::shared_ptr<platform::DisplayObject>(hit_mc), scroll_mc}) {
        if (!part) continue;
        if (part->parent() == this) removeChild(*part);
        addChild(part);
    }
}

std::optional<bool> Profile::listLoaded(const platform::HttpCompleteEvent* event,
                                        std::optional<JsonValue> page) {
    const std::string text = event ? event->text() : std::string();
    // An unchanged first page goes straight to the list base, leaving the panel and the avatar as
    // they are.
    if (event && _page == 1 && text == _firstPageData) return ObjectsList::listLoaded(event, page);
    // A page handed in is used as it is; only a response body depends on status 200.
    std::optional<JsonValue> answer = page;
    if (!answer && _listStatus == 200) answer = JsonValue::parse(text);
    if (!answer || !answer->isObject()) {
        // Refused or unreadable: the same error look as a transport failure.
        listLoadError();
        return false;
    }
    if (preloader_mc) preloader_mc->setVisible(false);
    if (panel_mc) panel_mc->setVisible(true);
    if (bottom_mc) bottom_mc->setVisible(true);
    avatar_.clear();
    auto tile = std::dynamic_pointer_cast<TinyAvatar>(IndexLX::USER_TINY_AVATAR);
    const JsonValue src = (*answer)["data"]["image"]["src"];
    // A missing, empty or non-text src counts as no picture: the labels on the page and on the
    // small avatar tile then show instead.
    if (src.isString() && !src.asString().empty()) {
        avatar_.setLabelVisible(false);
        if (tile && tile->label_mc) tile->label_mc->setVisible(false);
        camera_->loadAvatar(src.asString());
    } else {
        avatar_.setLabelVisible(true);
        if (tile && tile->label_mc) tile->label_mc->setVisible(true);
    }
    // The list base keeps the answer's text and shows the empty view: the profile has no cards.
    JsonValue empty = JsonValue::object();
    empty.set("data", JsonValue::array());
    if (event) {
        // The base gets no event, only the empty page. The real text is stored after the call, so
        // that the next identical first page is recognised by the comparison at the top.
        const auto result = ObjectsList::listLoaded(nullptr, empty);
        _firstPageData = text;
        return result;
    }
    return ObjectsList::listLoaded(nullptr, empty);
}

void Profile::btnClick(const std::string& name) {
    BMParams params;
    if (name == "notes_mc" || name == "inquiries_mc") {
        params.set("type", "notes-requires");
        params.set("listType", name == "notes_mc" ? NOTES_TYPE : REQUIRES_TYPE);
    } else if (name == "art_mc") {
        params.set("type", "my-art");
        params.set("path", section_.child("my-works"));
    } else if (name == "exhibits_mc") {
        params.set("type", "my-exhibits");
        params.set("path", section_.child("my-exhibits"));
    } else if (name == "galleries_mc") {
        params.set("type", "my-galleries");
        params.set("path", section_.child("my-galleries"));
    } else if (name == "tours_mc") {
        params.set("type", "my-tour");
        params.set("path", section_.child("my-tour"));
    } else if (name == "add_mc") {
        auto gate = PremiumInfo::getInstance();
        auto self = std::dynamic_pointer_cast<Profile>(shared_from_this());
        // The gate knows the action only by name, so this text must match the one callByName
        // compares with. It is registered before the flow is shown, so the end of the run finds
        // its target.
        gate->setFinalExecution(std::static_pointer_cast<FinalExecutionTarget>(self),
                                "completePurchases");
        gate->buildFlow("-", "-");
        // The first explanation page is skipped, and the last argument asks for no next step when
        // the questions are already answered.
        gate->showFlow(0, true, gate->checkQuestionsAnswered());
        return;
    } else {
        // An unknown name reports nothing, so no event goes out without a type.
        return;
    }
    report(params);
}

void Profile::report(BMParams params) {
    BMEvent event(BMEvent::POINTS_SELECT, std::move(params));
    dispatchEvent(event);
}

void Profile::completePurchases() {
    if (add_mc) add_mc->setVisible(false);
}

void Profile::callByName(const std::string& method, const std::any*) {
    // Other names are ignored, and so is the argument, since the action needs none.
    if (method == "completePurchases") completePurchases();
}

void Profile::closeProgressDialogs() {
    avatar_.closeProgressDialogs();
}
