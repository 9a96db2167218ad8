/*
 * Gathers the parts of the log-in screen, stacks them and shows the set that belongs to the
 * current phase. init works out a rest y for each button and field; setPhase hides the old set and
 * lets the new one drop in to those positions. The stored y values therefore have to be current
 * before a phase is set. Leaving through the explore button is reported to the owner as an event,
 * not handled here.
 */
#include "main/lx/RegisterSteps.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/DeploymentSettings.h"
#include "main/FlurryAnalytics.h"
#include "main/Later.h"
#include "main/lx/IndexLX.h"
#include "main/lx/TinyAvatar.h"
#include "platform/design/DesignChild.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::Tween;
using platform::TweenProperty;

// The screen's parts, its phases and its layout. Fields: RegisterStepsFields.cpp; requests and
// the remembered log-in: RegisterStepsRequests.cpp and RegisterStepsMemory.cpp.

namespace {

// These are hidden on every phase change, while the tab buttons go only for the questionnaire and
// the flow.
constexpr const char* FORM_BUTTONS[] = {"explore_btn", "regSubmit_btn", "forgot_btn", "recover_btn",
                                        "continue_btn"};
constexpr const char* TAB_BUTTONS[] = {"login_btn", "register_btn"};
// The buttons are collected and stacked in this order, later ones above earlier ones. It also
// fixes the index that buttons_ and laidOutY_ share.
constexpr const char* BUTTON_ORDER[] = {"login_btn",    "regSubmit_btn", "forgot_btn",
                                        "continue_btn", "recover_btn",   "register_btn",
                                        "explore_btn"};
constexpr double FADE_SECONDS = 1.0 / 18;
// Arrivals begin 1/16 second apart and last 1/12, so neighbouring parts overlap in time.
constexpr double ARRIVAL_STEP = 1.0 / 16;
constexpr double ARRIVAL_SECONDS = 1.0 / 12;
constexpr double ARRIVAL_RISE = 40;

}  // namespace

const std::vector<RegisterSteps::FieldDef>& RegisterSteps::INPUT_DEFS() {
    static const std::vector<FieldDef> defs = {
        {"uname_mc", "E-MAIL", MAIL_CHARACTERS, 60, false, false, false, false},
        {"passcode_mc", "PASSWORD", "", 25, true, false, false, false},
        {"runame_mc", "USERNAME", NAME_CHARACTERS, 40, false, false, false, false},
        {"rmail_mc", "E-MAIL", MAIL_CHARACTERS, 60, false, true, false, false},
        {"rpasscode_mc", "PASSWORD", "", 25, true, false, true, false},
        {"rpasscode2_mc", "CONFIRM PASSWORD", "", 25, true, false, false, true},
        {"recover_mc", "E-MAIL", MAIL_CHARACTERS, 60, false, false, false, false},
    };
    return defs;
}

RegisterSteps::RegisterSteps() {
    setVisible(false);
    IndexLX::TOKEN.clear();
}

RegisterSteps::~RegisterSteps() {
    removeLoader();
    removeDataLoader();
}

void RegisterSteps::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    back_mc = platform::findChild(*this, "back_mc");
    title_mc = platform::findChild(*this, "title_mc");
    quizzes_mc = platform::child<Quizzes>(*this, "quizzes_mc");
    flow_mc = platform::child<IntroFlow>(*this, "flow_mc");
    // A height of 0 is not taken over, because titleRatio_ below is a division by artHeight_.
    if (back_mc && back_mc->height() > 0) artHeight_ = back_mc->height();
    makeFields();
    // A title at y 200 on art 1000 high gives 0.2, and init then puts it at 0.2 of the real
    // height.
    if (title_mc) titleRatio_ = title_mc->y() / artHeight_;
    for (const char* name : BUTTON_ORDER) {
        auto found = platform::child<platform::Button>(*this, name);
        // A button the design lacks is left out, and button() later returns null for it, so
        // callers have to check.
        if (!found) continue;
        buttons_.emplace_back(name, found);
    }
    // The gap runs from the button's bottom edge to the bottom of the art: y 900 and height 80 on
    // art 1000 high give 20.
    for (const char* name : {"login_btn", "register_btn", "explore_btn"})
        if (auto found = button(name))
            bottomGaps_.emplace_back(name, artHeight_ - (found->y() + found->height()));

    block_ = std::make_shared<platform::Shape>();
    block_->setVisible(false);

    // Bottom to top: the art, the base's content, the fields, the title, the touch area, the
    // questionnaire, the scroll bar, the buttons and the block layer.
    auto raise = [this](const std::shared_ptr<platform::DisplayObject>& part) {
        if (!part) return;
        // Removing a part and adding it again brings it to the top, so the order of the calls
        // below is the stacking order.
        if (part->parent() == this) removeChild(*part);
        addChild(part);
    };
    raise(bg_mc);
    raise(back_mc);
    raise(points_mc);
    for (const Field& field : inputs)
        raise(field.holder);
    raise(title_mc);
    raise(hit_mc);
    raise(quizzes_mc);
    raise(flow_mc);
    raise(scroll_mc);
    for (const auto& [name, found] : buttons_)
        raise(found);
    raise(block_);

    for (const auto& [name, found] : buttons_) {
        // laidOutY_ grows along with buttons_, one entry each at the same index; init later
        // overwrites the values.
        laidOutY_.push_back(found->y());
        auto tap = std::make_unique<TapHandler>();
        const std::string which = name;
        tap->attach(*found, [this, which](const platform::PointerEvent&) {
            if (which == "explore_btn") {
                switchClick();
            } else {
                loginClick(which);
            }
        });
        buttonTaps_.push_back(std::move(tap));
    }
    if (quizzes_mc) quizzes_mc->hideMe();
    if (flow_mc) flow_mc->setVisible(false);
    // Has to come after the loops above, since setPhase looks up the rest positions in buttons_
    // and laidOutY_. showMe chooses the real starting phase.
    setPhase(REGISTER_PHASE);
    if (IndexLX::LOCAL_MODE) fillTestValues();
}

void RegisterSteps::fillTestValues() {
    // Settings of the desktop test mode, never values of the code.
    const DeploymentSettings& settings = DeploymentSettings::current();
    // Field id and value; 4 and 5 share the password so that the confirmation matches. An empty
    // setting leaves its field alone.
    const std::pair<int, const std::string*> values[] = {
        {2, &settings.testUserName}, {3, &settings.testMail}, {4, &settings.testPassword},
        {5, &settings.testPassword}, {0, &settings.testMail}, {1, &settings.testPassword}};
    for (Field& field : inputs)
        for (const auto& [id, value] : values)
            if (field.id == id && !value->empty()) fill(field, *value, field.def.masked);
    checkSubmit();
}

std::shared_ptr<platform::Button> RegisterSteps::button(const std::string& name) const {
    for (const auto& [known, found] : buttons_)
        if (known == name) return found;
    return nullptr;
}

// Ids as the phases use them: 0 and 1 for log-in, 2 to 5 for registration, 6 for recovery. The
// result is null for an unknown id.
std::shared_ptr<platform::DisplayObject> RegisterSteps::holder(int id) const {
    for (const Field& field : inputs)
        if (field.id == id) return field.holder;
    return nullptr;
}

void RegisterSteps::build(const platform::XmlNode& section, bool logOut) {
    section_ = section;
    // The section is stored in either case, but only a log-out drops the tokens, clears the small
    // avatar and ends the analytics session.
    if (!logOut) return;
    IndexLX::TOKEN.clear();
    token_.clear();
    if (auto tile = std::dynamic_pointer_cast<TinyAvatar>(IndexLX::USER_TINY_AVATAR)) tile->clear();
    FlurryAnalytics::getInstance().endSession();
}

void RegisterSteps::reset() {
    resetFields();
    if (quizzes_mc) quizzes_mc->reset();
    setPhase(LOGIN_PHASE);
}

void RegisterSteps::hideMovies() {
    closeFields();
    std::vector<std::shared_ptr<platform::DisplayObject>> parts;
    for (const Field& field : inputs)
        parts.push_back(field.holder);
    for (const char* name : FORM_BUTTONS)
        parts.push_back(button(name));
    // In these two phases the tabs go as well, the title fades out and the art dims to 0.3. In the
    // others the tabs are left alone and title and art return to full alpha.
    const bool hidesAll = phase_ == QUIZ_PHASE || phase_ == FLOW_PHASE;
    if (hidesAll)
        for (const char* name : TAB_BUTTONS)
            parts.push_back(button(name));
    for (const auto& part : parts) {
        if (!part) continue;
        // An arrival still running would go on moving the part after it was hidden, so it is
        // stopped first.
        Tween::killTweensOf(part.get());
        part->setVisible(false);
        part->setAlpha(1);
    }
    // Every hidden part back at its laid-out y.
    for (const auto& part : parts)
        if (part) part->setY(laidOutYOf(*part));
    for (const auto& part : {title_mc, back_mc}) {
        if (!part) continue;
        Tween::killTweensOf(part.get());
        if (hidesAll) {
            const double alpha = part == title_mc ? 0 : 0.3;
            Tween::to(*part, FADE_SECONDS, {{TweenProperty::Alpha, alpha}},
                      {.ease = platform::Easing::linear});
        } else {
            part->setAlpha(1);
        }
    }
}

// The order of this list is the order of arrival. The questionnaire and flow phases give an empty
// list, as they have their own views.
std::vector<std::shared_ptr<platform::DisplayObject>> RegisterSteps::getCurrentMovies() const {
    std::vector<std::shared_ptr<platform::DisplayObject>> parts;
    auto add = [&](const std::shared_ptr<platform::DisplayObject>& part) {
        if (part) parts.push_back(part);
    };
    auto addTabs = [&] {
        for (const char* name : TAB_BUTTONS)
            if (auto found = button(name); found && !found->visible()) add(found);
    };
    if (phase_ == LOGIN_PHASE) {
        add(holder(0));
        add(holder(1));
        add(button("explore_btn"));
        addTabs();
        add(button("forgot_btn"));
        add(button("continue_btn"));
    } else if (phase_ == REGISTER_PHASE) {
        for (int id : {2, 3, 4, 5})
            add(holder(id));
        add(button("explore_btn"));
        addTabs();
        add(button("regSubmit_btn"));
        add(button("continue_btn"));
    } else if (phase_ == RECOVER_PHASE) {
        add(holder(6));
        addTabs();
        add(button("recover_btn"));
        add(button("continue_btn"));
    }
    return parts;
}

void RegisterSteps::setPhase(const std::string& phase) {
    // Set first, because hideMovies and getCurrentMovies both read phase_.
    phase_ = phase;
    hideMovies();
    if (phase != QUIZ_PHASE && quizzes_mc) quizzes_mc->hideMe();
    if (phase != FLOW_PHASE && flow_mc) flow_mc->setVisible(false);
    const auto parts = getCurrentMovies();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto& part = parts[k];
        const double restY = laidOutYOf(*part);
        // The third part, with k at 2, starts after 0.125 seconds and is in place at about 0.21.
        const double start = k * ARRIVAL_STEP;
        // Each part begins 40 above its rest and moves down into it, becoming visible when its own
        // turn starts.
        part->setY(restY - ARRIVAL_RISE);
        // The weak pointer keeps the delayed call from holding the part alive.
        std::weak_ptr<platform::DisplayObject> held = part;
        Later::run(part.get(), start, [held] {
            if (auto alive = held.lock()) alive->setVisible(true);
        });
        Tween::to(*part, ARRIVAL_SECONDS, {{TweenProperty::Y, restY}},
                  {.delay = start, .ease = platform::Easing::easeOutCubic});
    }
    // The tab of the open phase is switched off. This follows hideMovies, which may have set the
    // tab's alpha back to 1.
    if (auto tab = button("register_btn")) {
        const bool off = phase == REGISTER_PHASE;
        tab->setTouchable(!off);
        tab->setAlpha(off ? DISABLED_ALPHA : 1);
    }
    checkSubmit();
}

// Gives the stored rest y and not the current one, which may be in the middle of an arrival. A
// part that is neither a button nor a field just returns its own y.
double RegisterSteps::laidOutYOf(const platform::DisplayObject& part) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].second.get() == &part) return laidOutY_[i];
    for (const Field& field : inputs)
        if (field.holder.get() == &part) return field.designY;
    return part.y();
}

double RegisterSteps::showMe(double delay) {
    const double end = ScrollableMovie::showMe(delay);
    applyRememberedLogin(firstShow_);
    firstShow_ = false;
    return end;
}

void RegisterSteps::applyRememberedLogin(bool firstShow) {
    const LoginDetails remembered = detectLoginDetails();
    // Half a log-in counts as none: without both values the fields are left unfilled.
    const bool both = !remembered.name.empty() && !remembered.passcode.empty();
    auto find = [this](int id) -> Field* {
        for (Field& field : inputs)
            if (field.id == id) return &field;
        return nullptr;
    };
    Field* email = find(0);
    Field* password = find(1);
    if (both && email && password) {
        fill(*email, remembered.name, false);
        fill(*password, remembered.passcode, true);
    }
    // Only the first show picks a phase; later ones refill the log-in fields and keep the phase
    // the user was in.
    if (firstShow) {
        if (both) {
            setPhase(LOGIN_PHASE);
        } else {
            setPhase(REGISTER_PHASE);
            if (password) placeholderLook(*password);
        }
        for (int id : {4, 5})
            if (Field* field = find(id)) placeholderLook(*field);
    }
    checkSubmit();
}

void RegisterSteps::init(double width, double realHeight, double height, double scale) {
    width_ = width;
    realHeight_ = realHeight;
    height_ = height;
    scale_ = scale;
    if (flow_mc) flow_mc->init(width, realHeight, height, scale);
    // The layout runs under the log-in phase, so hideMovies stops running arrivals and restores
    // title and art without starting a fade. The real phase comes back at the end, when the new
    // positions are known.
    const std::string phase = phase_;
    phase_ = LOGIN_PHASE;
    hideMovies();
    ScrollableMovie::init(width, realHeight, height, scale);
    block_->clear();
    block_->beginFill(0x000000, 0.5);
    block_->drawRect(0, 0, width, realHeight);
    block_->endFill();

    auto place = [&](const std::shared_ptr<platform::DisplayObject>& part) {
        if (!part) return;
        // try_emplace stores the design x on the first call only. With x 100 and scale 0.5 each
        // init gives 50; starting from the current x, a second init would give 25.
        auto [at, added] = designX_.try_emplace(part.get(), part->x());
        part->setScaleX(scale);
        part->setScaleY(scale);
        part->setX(at->second * scale);
    };
    place(back_mc);
    // The art is aligned to the bottom edge, so on a lower screen its top runs out of view: height
    // 960 with art 1136 high at scale 1 gives y -176.
    if (back_mc) back_mc->setY(height - artHeight_ * scale);
    place(title_mc);
    if (title_mc) title_mc->setY(height * titleRatio_);
    for (const auto& [name, gap] : bottomGaps_) {
        auto found = button(name);
        place(found);
        // The height is read after place has set the scale. Height 960, scale 0.5, gap 20 and a
        // button now 40 high give y 910. found cannot be null, as only existing buttons got a gap.
        found->setY(height - scale * gap - found->height());
    }
    if (quizzes_mc) {
        quizzes_mc->setScaleX(scale);
        quizzes_mc->setScaleY(scale);
        // The questionnaire is scaled as a whole, so its frame is passed in design units: a width
        // of 320 at scale 0.5 becomes 640.
        quizzes_mc->resize(width / scale, height / scale);
    }
    for (Field& field : inputs) {
        if (!field.txt) continue;
        field.txt->setFontSize(static_cast<unsigned>(std::ceil(FONT_SIZE * scale)));
        field.txt->setWidth(field.designWidth * scale);
        place(field.holder);
    }
    layoutFields(false);
    auto loginTab = button("login_btn");
    const auto recover = holder(6);
    // The fields are first placed by their share of the height. If the recovery field would reach
    // over the log-in tab, all groups are laid out again from just under the title. The tab has to
    // be in place by now.
    if (recover && loginTab && recover->y() + recover->height() > loginTab->y()) layoutFields(true);

    // The buttons that hang under a field.
    auto under = [&](const char* name, int id)
        -> std::pair<std::shared_ptr<platform::Button>, std::shared_ptr<platform::DisplayObject>> {
        auto found = button(name);
        auto field = holder(id);
        // If either part is missing, both come back null, which makes the conditions below skip
        // that button.
        if (!found || !field) return {nullptr, nullptr};
        place(found);
        return {found, field};
    };
    if (auto [submit, confirm] = under("regSubmit_btn", 5); submit)
        submit->setY(confirm->y() + confirm->height() + 0.2 * submit->height());
    // The factor counts from the top of the field, so 0.2 of its height stays free: a field at y
    // 300 and 50 high puts the button at 360.
    if (auto [forgot, password] = under("forgot_btn", 1); forgot)
        forgot->setY(password->y() + 1.2 * password->height());
    if (auto [send, recovery] = under("recover_btn", 6); send)
        send->setY(recovery->y() + 1.2 * recovery->height());
    if (auto next = button("continue_btn"); next && loginTab) {
        place(next);
        // Half the button's height stays free above the tab: a tab at y 800 and a button 60 high
        // give y 710.
        next->setY(loginTab->y() - 1.5 * next->height());
    }
    // Taken once all buttons are in place and before setPhase below, which moves parts to these
    // values. The fields got theirs in layoutFields.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        laidOutY_[i] = buttons_[i].second->y();
    placeNativeInputs();
    setPhase(phase);
}

// A field marked as start opens a group and the ones after it hang below the one before. With
// height 1000, ratio 0.4, scale 0.5 and a gap of 80, the first is at y 400 and the next at 440. A
// field without a holder is passed over and does not count as the one before.
void RegisterSteps::layoutFields(bool underTitle) {
    const double titleBottom = title_mc ? title_mc->y() + title_mc->height() : 0;
    const Field* previous = nullptr;
    for (Field& field : inputs) {
        if (!field.holder) continue;
        if (field.start) {
            field.holder->setY(underTitle ? titleBottom + 20 : height_ * field.ratio);
        } else if (previous) {
            field.holder->setY(previous->holder->y() + scale_ * field.gap);
        }
        // This is the laid-out y on the real screen, already scaled; laidOutYOf returns it as the
        // field's rest.
        field.designY = field.holder->y();
        previous = &field;
    }
}

void RegisterSteps::dispatchReport(const char* type, BMParams params) {
    BMEvent report(type, params);
    dispatchEvent(report);
}

void RegisterSteps::switchClick() {
    BMParams params;
    // Tells the owner that the user left the steps without completing them.
    params.set("finished", false);
    dispatchReport(BMEvent::STEPS_COMPLETED, params);
}
