#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/Timer.h"

// The art hunt screen (page 33): loads the current game from the server and holds it for the
// process, fills the announcement and prize windows, and shows three tabs: the rules with a
// button that opens the prize window, the game's galleries and its exhibits as cards. The cards
// come from the game info: the screen sends no list request and never pages or refreshes.
//
// Reports "info-loaded" {} each time a game has been applied, a card tap as the list's
// "point-select", and its windows' "misc" {code} for the codes "intro" and "need-to-login".
class ArthuntData : public ObjectsListWithTabs {
public:
    static constexpr double INFO_TIMER_DELAY = 5000;
    static constexpr int RULES_TAB = 0;
    static constexpr int GALLERIES_TAB = 1;
    static constexpr int EXHIBITS_TAB = 2;
    inline static const std::vector<std::string> TAB_LABELS{"How it works", "Galleries",
                                                            "Exhibits"};

    // The window texts of a game.
    struct GameTexts {
        // Sub-text of the two announcements: the title line.
        std::string titleLine;
        std::string introBody;
        std::string guestBody;
        std::string prize;
    };

    ArthuntData();
    ~ArthuntData() override;
    void onDesignBuilt() override;

    // Only the first call keeps the holder.
    void setWindows(const std::shared_ptr<ArthuntMultiwindows>& windows);
    // Once; sends no request.
    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& align = TOP_ALIGN) override;
    bool built() const { return _built; }
    void loadGameInfo();
    // Drops the game info with any load in flight and its retry; the tabs go off.
    void resetLoadGameInfo();
    // Drops only a load in flight and its retry: an applied game stays, tabs and all.
    void dropGameLoad();
    bool dataLoaded() const { return _gameData.has_value(); }
    bool hasGame() const { return _gameData && describesGame(*_gameData); }
    bool wasLaunched() const { return _wasLaunched; }
    // Clearing it also drops the game info.
    void setWasLaunched(bool launched);
    // extra is not read.
    void showWindow(int index, bool extra = false, double delay = 0);
    void enableWindowButton(int index, bool on);
    void closeWindows();
    void init(double width, double height, double visibleHeight, double scale) override;

    bool gameLoading() const { return _gameLoader != nullptr; }
    bool retryPending() const { return _gameInfoTimer && _gameInfoTimer->running(); }
    int selectedTab() const { return tabs_mc ? tabs_mc->id() : RULES_TAB; }

    // All seven keys in data, and title, subtitle and both dates texts.
    static bool describesGame(const platform::JsonValue& answer);
    // The window texts of an answer that describes a game; curator: the first name in the
    // guest's invitation.
    static GameTexts gameTexts(const platform::JsonValue& game, const std::string& curator);

    std::shared_ptr<platform::Container> rules_mc;
    std::shared_ptr<platform::DisplayObject> view_btn;

protected:
    void initTabs() override;
    void _initTabs(const std::vector<std::string>& labels) override;
    void tabSelected(const platform::Event& event) override;
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    std::shared_ptr<ListPoint> findButton() override;
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    void topReached() override {}
    void bottomReached() override {}
    void reloadTimerHandler() override {}

private:
    void sendGameRequest();
    void gameAnswered(int status, const std::string& body);
    void applyGame();
    void selectTab(int id);
    void fillTab(int id);
    bool overViewButton() const;
    void highlightView(double alpha);

    std::weak_ptr<ArthuntMultiwindows> windows_mc;
    std::optional<platform::JsonValue> _gameData;
    bool _wasLaunched = false;
    std::shared_ptr<platform::HttpLoader> _gameLoader;
    int _gameInfoStatus = 0;
    std::shared_ptr<platform::Timer> _gameInfoTimer;
    // A list tab has been selected once: from then on every selection clears the cards.
    bool listTabUsed_ = false;
    bool viewPressed_ = false;
};
