#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"

// Stand-in of the exhibit and event page: keeps the URL it shows, whether it shows an event, and
// the like and map URL templates; records its calls.
class ExhibitInfo : public StandInPage {
public:
    ExhibitInfo();

    // Nothing when the url is the one already shown.
    void build(const std::string& url);
    void setLikePathes(const std::string& like, const std::string& unlike);
    void setAddMapPathes(const std::string& add, const std::string& remove);

    bool isEvent() const { return isEvent_; }
    void setIsEvent(bool event) { isEvent_ = event; }
    const std::string& url() const { return url_; }
    const std::string& likePath() const { return like_; }
    const std::string& unlikePath() const { return unlike_; }
    const std::string& addMapPath() const { return addMap_; }
    const std::string& removeMapPath() const { return removeMap_; }

private:
    bool isEvent_ = false;
    std::string url_;
    std::string like_;
    std::string unlike_;
    std::string addMap_;
    std::string removeMap_;
};
