#include "main/lx/TopLX.h"

#include "platform/design/DesignChild.h"
#include "platform/display/Tint.h"

using platform::DisplayObject;

void TopLX::onDesignBuilt() {
    Top::onDesignBuilt();
    avatar_mc = platform::findChild(*this, "avatar_mc");
    botAvatar_mc = platform::findChild(*this, "botAvatar_mc");
    listPlus_btn = platform::findChild(*this, "listPlus_btn");
    home_btn = platform::findChild(*this, "home_btn");
    block_mc = platform::findChild(*this, "block_mc");
    listBg_mc = platform::findChild(*this, "listBg_mc");
    if (avatar_mc) avatar_mc->setChildrenTouchable(false);
    if (botAvatar_mc) botAvatar_mc->setChildrenTouchable(false);
    setShown(botAvatar_mc, false);
    setShown(block_mc, false);
    setShown(listBg_mc, false);
    showListButtons(true, false);
    if (avatar_mc) avatarLeftX_ = avatar_mc->x();
    homeOn_ = home_btn && home_btn->visible();
    avatarOn_ = avatar_mc && avatar_mc->visible();
}

void TopLX::resizeMe(double width, double height) {
    Top::resizeMe(width, height);
}

void TopLX::showListButtons(bool plain, bool plus) {
    plainShown_ = plain;
    plusShown_ = plus;
    setShown(list_btn, plain);
    setShown(listPlus_btn, plus);
}

std::string TopLX::listButtonLook() const {
    if (plusShown_) return "plus";
    return plainShown_ ? "plain" : "none";
}

void TopLX::titleNum(int number) {
    Top::titleNum(number);
    if (number > -1) {
        noBackground(false);
        listButton2(false);
    }
}

void TopLX::titleHTMLStr(const std::optional<std::string>& html) {
    Top::titleHTMLStr(html);
}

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
    avatarPosition_ = position == CENTER || position == RIGHT ? position : std::string(LEFT);
    if (!avatar_mc) return;
    // The design places the tile on the left; the other places are mirrored over the bar.
    const double designWidth = 640;
    const double tileWidth = avatar_mc->width();
    if (avatarPosition_ == CENTER) {
        avatar_mc->setX((designWidth - tileWidth) / 2);
    } else if (avatarPosition_ == RIGHT) {
        avatar_mc->setX(designWidth - tileWidth - avatarLeftX_);
    } else {
        avatar_mc->setX(avatarLeftX_);
    }
}

void TopLX::enableBotAvatar(bool on) {
    botOn_ = on;
    setShown(botAvatar_mc, on);
}

void TopLX::noListButton() {
    showListButtons(false, false);
}

void TopLX::listButton2(bool plus) {
    if (!listPlus_btn) return;
    showListButtons(!plus, plus);
}

void TopLX::noBackground(bool on) {
    noBackground_ = on;
    if (bg_mc) bg_mc->setVisible(!on);
    // On a dark page the buttons are drawn in white over the picture.
    for (const auto& button : {back_btn, question_btn}) {
        if (!button) continue;
        button->setColorTransform(on ? platform::tint(0xFFFFFF, 1) : platform::ColorTransform());
    }
    if (on) {
        setShown(list_btn, false);
        plainShown_ = false;
    } else {
        setShown(list_btn, true);
        plainShown_ = true;
    }
}

void TopLX::partTapped(const std::string& name) {
    if (name == "avatar_mc") {
        dispatchEvent(platform::Event(PROFILE));
    } else if (name == "botAvatar_mc") {
        dispatchEvent(platform::Event(BOT));
    } else if (name == "like_btn") {
        dispatchEvent(platform::Event(LIKE));
    } else if (name == "home_btn") {
        dispatchEvent(platform::Event(HOME));
    } else {
        Top::partTapped(name);
    }
}
