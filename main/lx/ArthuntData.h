#pragma once

#include <memory>
#include <string>

#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the art hunt page: builds once, keeps the game information flags the controller
// reads, passes on the "misc" reports of its windows for the codes "intro" and "need-to-login",
// and records its calls.
class ArthuntData : public StandInPage {
public:
    ArthuntData();

    // Only the first call has an effect.
    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& alignment);
    bool built() const { return built_; }
    // Keeps the first windows object it is given and listens to its "misc" reports.
    void setWindows(const std::shared_ptr<ArthuntMultiwindows>& windows);
    void loadGameInfo();
    void resetLoadGameInfo();
    bool dataLoaded() const { return dataLoaded_; }
    bool hasGame() const { return hasGame_; }
    bool wasLaunched() const { return wasLaunched_; }
    // Clearing it also drops the game information.
    void setWasLaunched(bool launched);
    void showWindow(int index, bool ignored = false, double delay = 0);
    void closeWindows();
    // What the game request would have brought: holds the information and reports "info-loaded".
    void gameInfoArrived(bool hasGame);
    bool loading() const { return loading_; }

private:
    std::weak_ptr<ArthuntMultiwindows> windows_;
    bool built_ = false;
    bool dataLoaded_ = false;
    bool hasGame_ = false;
    bool wasLaunched_ = false;
    bool loading_ = false;
};
