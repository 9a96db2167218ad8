/*
 * Runs the top bar: it finds the parts in the design, switches buttons, avatars and background,
 * and turns taps and menu choices into events of its own. wireMenu listens to both menus and sends
 * their reports on from the bar, so listeners need to know only the bar. Flags such as
 * plainShown_, plusShown_, homeOn_ and avatarOn_ remember what was asked for. Several switches
 * change the same parts, so the order of calls decides what is seen.
 */
#include "main/lx/TopLX.h"

#include "main/BMEvent.h"
#include "main/ScreenLayout.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Tint.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;

void TopLX::onDesignBuilt() {
    Top::onDesignBuilt();
    avatar_mc = platform::child<TinyAvatar>(*this, "avatar_mc");
    botAvatar_mc = platform::findChild(*this, "botAvatar_mc");
    listPlus_btn = platform::findChild(*this, "listPlus_btn");
    home_btn = platform::findChild(*this, "home_btn");
    block_mc = platform::findChild(*this, "block_mc");
    listBg_mc = platform::findChild(*this, "listBg_mc");
    shade_mc = platform::findChild(*this, "shade_mc");
    menu_mc = platform::child<TopMenuLX>(*this, "menu_mc");
    smenu_mc = platform::child<TopSubMenuLX>(*this, "smenu_mc");
    // smenu_mc is cast to the base type so that one loop serves both menus, and either may be
    // missing. Top has to run first, since list_btn is not looked up here.
    for (auto* menu :
         {static_cast<TopMenuLX*>(menu_mc.get()), static_cast<TopMenuLX*>(smenu_mc.get())}) {
        if (!menu) continue;
        menu->initButton(list_btn);
        wireMenu(*menu, menu == smenu_mc.get());
    }
    // Both avatars are tapped as a whole.
    for (const auto& tile : {std::static_pointer_cast<DisplayObject>(avatar_mc), botAvatar_mc}) {
        if (!tile) continue;
        tile->setChildrenTouchable(false);
        tile->setCursor(platform::Cursor::Hand);
    }
    setShown(botAvatar_mc, false);
    setShown(block_mc, false);
    setShown(listBg_mc, false);
    if (shade_mc) shade_mc->setTouchable(false);
    showListButtons(true, false);
    // These flags start from what the design shows, so they are right before the first enable
    // call.
    homeOn_ = home_btn && home_btn->visible();
    avatarOn_ = avatar_mc && avatar_mc->visible();
}

void TopLX::init(double heightUnits) {
    // The menus hang below the bar: their height in the screen is counted from their own y.
    if (menu_mc) menu_mc->build(heightUnits);
    if (smenu_mc) smenu_mc->build(heightUnits);
}

void TopLX::resizeMe(double width, double height) {
    Top::resizeMe(width, height);
    if (!block_mc) return;
    block_mc->setX(0);
    block_mc->setY(0);
    // Screen sizes are turned into the bar's own units; both sides use scaleX, which counts on
    // even scaling.
    block_mc->setWidth(ScreenLayout::toUnits(width, scaleX()));
    block_mc->setHeight(ScreenLayout::toUnits(height, scaleX()));
}

void TopLX::setLoggedIn(bool on) {
    loggedIn_ = on;
    if (menu_mc) menu_mc->setLoggedIn(on);
    if (smenu_mc) smenu_mc->setLoggedIn(on);
}

// Gives the id for a sub-menu code, such as "1" for "exhibits". An unknown code gives empty text,
// which wireMenu takes as nothing to report.
std::string TopLX::subMenuPointId(const std::string& code) {
    static const std::pair<const char*, const char*> ids[] = {
        {"our-artists", "0"},    {"exhibits", "1"},       {"gallery-info", "5-2"},
        {"event-calendar", "3"}, {"sign-guestbook", "4"}, {"share", "6"},
        {"my-account", "7"},     {"log-out", "8"},        {"log-in", "9"},
        {"go-home", "10"},       {"search", "11"}};
    for (const auto& [name, id] : ids) {
        if (code == name) return id;
    }
    return {};
}

void TopLX::wireMenu(TopMenuLX& menu, bool subMenu) {
    menu.addEventListener(BMEvent::OPEN_MENU, [this](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        // A report that is not a BMEvent counts as having a list and is passed on with empty
        // params.
        const bool noList = report && report->params.isTrue("noList");
        setShown(listBg_mc, !noList);
        if (listBg_mc) listBg_mc->setTouchable(false);
        setShown(block_mc, true);
        BMEvent passed(BMEvent::OPEN_MENU, report ? report->params : BMParams());
        dispatchEvent(passed);
    });
    menu.addEventListener(BMEvent::CLOSE_MENU, [this](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        setShown(listBg_mc, false);
        setShown(block_mc, false);
        BMEvent passed(BMEvent::CLOSE_MENU, report ? report->params : BMParams());
        dispatchEvent(passed);
    });
    menu.addEventListener(TopMenu::POINT_SELECTED, [this, subMenu](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        if (!report) return;
        const std::string code = report->params.string("code").value_or(std::string());
        BMParams params;
        // The two menus report differently: "gallery-info" goes out from the sub-menu as
        // POINTS_SELECT with id "5-2", but from the main menu as LIST with the code unchanged.
        if (subMenu) {
            const std::string id = subMenuPointId(code);
            if (id.empty()) return;
            params.set("id", id);
            BMEvent chosen(BMEvent::POINTS_SELECT, params);
            dispatchEvent(chosen);
        } else {
            params.set("code", code);
            BMEvent chosen(LIST, params);
            dispatchEvent(chosen);
        }
    });
}

TopMenuLX* TopLX::currentMenu() const {
    if (subMode_) return smenu_mc.get();
    return menu_mc.get();
}

void TopLX::openMenu(bool noList) {
    TopMenuLX* menu = currentMenu();
    if (!menu) return;
    menu->showMe(0, noList);
    // Set here too, so that block_mc does not depend on when the menu sends its OPEN_MENU report.
    setShown(block_mc, true);
}

void TopLX::toggleMenu() {
    TopMenuLX* menu = currentMenu();
    if (!menu) return;
    if (menu->opened()) {
        menu->hideMe();
        setShown(block_mc, false);
    } else {
        menu->showMe(0, false);
        setShown(block_mc, true);
    }
}

void TopLX::showListButtons(bool plain, bool plus) {
    plainShown_ = plain;
    plusShown_ = plus;
    setShown(list_btn, plain);
    setShown(listPlus_btn, plus);
}

std::string TopLX::listButtonLook() const {
    // Answers from the flags, so a button missing from the design does not change the result; plus
    // is tested first.
    if (plusShown_) return "plus";
    return plainShown_ ? "plain" : "none";
}

void TopLX::titleNum(int number) {
    Top::titleNum(number);
    // A negative number leaves the background and the list button as they are.
    if (number > -1) {
        noBackground(false);
        listButton2(false);
    }
}

void TopLX::titleHTMLStr(const std::optional<std::string>& html) {
    Top::titleHTMLStr(html);
    if (!html || !title_txt) return;
    // Only text wider than the field is cut: a width of 420 in a field of 300 is, 300 is not.
    if (title_txt->textWidth() > title_txt->width()) {
        title_txt->setHtmlText(
            BMUtils::cutSingleLine(*title_txt, *html, BMUtils::TextMarkup::Html));
    }
}

// Turning it off brings back the plain button alone, so a caller that wants the plus look calls
// listButton2(true) afterwards.
void TopLX::enableBackButton(bool on) {
    Top::enableBackButton(on);
    if (on) {
        showListButtons(false, false);
    } else {
        showListButtons(true, false);
    }
}

void TopLX::enableQuestionButton(bool on) {
    Top::enableQuestionButton(on);
    if (on) {
        avatarOn_ = false;
        setShown(avatar_mc, false);
        enableBotAvatar(false);
    }
}

// Turning it on hides both avatars, but turning it off does not bring them back; that takes
// enableAvatar and enableBotAvatar.
void TopLX::enableHomeButton(bool on) {
    homeOn_ = on;
    setShown(home_btn, on);
    if (on) {
        avatarOn_ = false;
        setShown(avatar_mc, false);
        enableBotAvatar(false);
    }
}

void TopLX::enableAvatar(bool on, const std::string& position) {
    avatarOn_ = on;
    setShown(avatar_mc, on);
    if (!on) return;
    // Any other name is stored as LEFT, matching the fallback in TinyAvatar::setPosition.
    avatarPosition_ = position == CENTER || position == RIGHT ? position : std::string(LEFT);
    if (avatar_mc) avatar_mc->setPosition(avatarPosition_);
}

void TopLX::enableBotAvatar(bool on) {
    botOn_ = on;
    setShown(botAvatar_mc, on);
}

void TopLX::noListButton() {
    showListButtons(false, false);
}

void TopLX::listButton2(bool plus) {
    // Without the plus part the plain button stays, rather than both being gone.
    if (!listPlus_btn) return;
    showListButtons(!plus, plus);
}

void TopLX::noBackground(bool on) {
    noBackground_ = on;
    if (bg_mc) bg_mc->setVisible(!on);
    // Over a picture the title and buttons are drawn in white on the shade, which keeps them
    // readable on a white picture as on a dark one.
    // The shade reaches below the bar: it never takes the page's touches.
    if (shade_mc) {
        shade_mc->setVisible(on);
        shade_mc->setTouchable(false);
    }
    for (const auto& part : {back_btn, question_btn, std::shared_ptr<DisplayObject>(title_mc)}) {
        if (!part) continue;
        part->setColorTransform(on ? platform::tint(0xFFFFFF, 1) : platform::ColorTransform());
    }
    if (on) {
        setShown(list_btn, false);
        plainShown_ = false;
    } else {
        // Shows the plain button even if noListButton or enableBackButton(true) had hidden it, so
        // those calls belong after noBackground(false).
        setShown(list_btn, true);
        plainShown_ = true;
    }
}

// Names not handled here go to Top, so a new part of this bar needs its own branch before the last
// else.
void TopLX::partTapped(const std::string& name) {
    if (name == "avatar_mc") {
        dispatchEvent(platform::Event(PROFILE));
    } else if (name == "botAvatar_mc") {
        dispatchEvent(platform::Event(BOT));
    } else if (name == "like_btn") {
        dispatchEvent(platform::Event(LIKE));
    } else if (name == "list_btn" || name == "listPlus_btn") {
        toggleMenu();
    } else if (name == "home_btn") {
        dispatchEvent(platform::Event(HOME));
    } else {
        Top::partTapped(name);
    }
}
