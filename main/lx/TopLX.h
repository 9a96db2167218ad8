#pragma once

#include <memory>
#include <string>

#include "main/Top.h"
#include "main/TopMenuLX.h"
#include "main/TopSubMenuLX.h"
#include "main/lx/TinyAvatar.h"

// The art app's top bar: the base bar plus home button, the user's avatar tile, the bot avatar,
// the menu button's "plus" look and the gallery mode that decides which menu the menu button
// opens.
class TopLX : public Top {
public:
    static constexpr const char* LIKE = "like";
    static constexpr const char* BOT = "bot";
    static constexpr const char* PROFILE = "profile";
    // Avatar positions.
    static constexpr const char* LEFT = TinyAvatar::LEFT;
    static constexpr const char* RIGHT = TinyAvatar::RIGHT;
    static constexpr const char* CENTER = TinyAvatar::CENTER;

    TopLX() = default;
    void onDesignBuilt() override;

    // Builds both menus for a screen of that height in design units.
    void init(double heightUnits) override;
    void resizeMe(double width, double height) override;
    // Opens the menu of the current mode and shows the dimming layer.
    void openMenu(bool noList = false);
    // The menu the menu button opens now.
    TopMenuLX* currentMenu() const;
    const std::shared_ptr<TopMenuLX>& mainMenu() const { return menu_mc; }
    const std::shared_ptr<TopSubMenuLX>& subMenu() const { return smenu_mc; }
    bool dimmed() const { return block_mc && block_mc->visible(); }
    bool listBackdropShown() const { return listBg_mc && listBg_mc->visible(); }
    // The point id the bar reports for a sub-menu code; empty for codes it does not report.
    static std::string subMenuPointId(const std::string& code);

    void titleNum(int number) override;
    void titleHTMLStr(const std::optional<std::string>& html) override;
    void enableBackButton(bool on) override;
    void enableQuestionButton(bool on) override;
    void enableHomeButton(bool on);
    void enableAvatar(bool on, const std::string& position = {});
    void enableBotAvatar(bool on);
    void noListButton();
    void listButton2(bool plus);
    void noBackground(bool on);

    bool subMode() const { return subMode_; }
    void setSubMode(bool on) { subMode_ = on; }
    bool loggedIn() const { return loggedIn_; }
    void setLoggedIn(bool on);

    bool homeButtonOn() const { return homeOn_; }
    bool avatarOn() const { return avatarOn_; }
    const std::string& avatarPosition() const { return avatarPosition_; }
    bool botAvatarOn() const { return botOn_; }
    // Which menu button shows: "plain", "plus" or "none".
    std::string listButtonLook() const;
    bool backgroundHidden() const { return noBackground_; }
    bool shadeShown() const { return shade_mc && shade_mc->visible(); }

    // The user's avatar tile (the controller hands it to the login state).
    const std::shared_ptr<TinyAvatar>& avatar() const { return avatar_mc; }

protected:
    void partTapped(const std::string& name) override;

private:
    void showListButtons(bool plain, bool plus);
    void wireMenu(TopMenuLX& menu, bool subMenu);
    void toggleMenu();

    std::shared_ptr<TopMenuLX> menu_mc;
    std::shared_ptr<TopSubMenuLX> smenu_mc;

    std::shared_ptr<TinyAvatar> avatar_mc;
    std::shared_ptr<platform::DisplayObject> botAvatar_mc;
    std::shared_ptr<platform::DisplayObject> listPlus_btn;
    std::shared_ptr<platform::DisplayObject> home_btn;
    std::shared_ptr<platform::DisplayObject> block_mc;
    std::shared_ptr<platform::DisplayObject> listBg_mc;
    std::shared_ptr<platform::DisplayObject> shade_mc;
    bool subMode_ = false;
    bool loggedIn_ = false;
    bool homeOn_ = false;
    bool avatarOn_ = false;
    std::string avatarPosition_ = LEFT;
    bool botOn_ = false;
    bool plainShown_ = true;
    bool plusShown_ = false;
    bool noBackground_ = false;
};
