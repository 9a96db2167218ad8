#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/IHScrollPage.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpLoader.h"

// The empty page that stands where the older app had screens the art app does not show (world
// map, photo list, credits, ...) and where the registry has pages that never show (features,
// feature info, near me, tour info). It is never placed in the controller's view, so the
// navigator refuses to slide to it. Every operation the controller may call does nothing.
class FakePage : public platform::Clip, public IHScrollPage {
public:
    FakePage() = default;

    platform::DisplayObject& pageView() override { return *this; }

    // Any property may be set; one never set reads as null.
    void setProperty(const std::string& name, platform::JsonValue value);
    platform::JsonValue property(const std::string& name) const;

    bool scrolling() const override { return false; }
    bool infoLoaded() const { return infoLoaded_; }
    const std::vector<platform::JsonValue>& mapData() const { return mapData_; }
    const std::vector<platform::JsonValue>& featuredData() const { return featured_; }
    const std::vector<platform::JsonValue>& creditsData() const { return credits_; }

    void init(double width, double height, double visibleHeight, double scale) override {}
    // Answers the delay unchanged and does nothing else.
    double showMe(double delay = 0) override { return delay; }
    double hideMe(double delay = 0) override { return delay; }

    // The older screens' operations: they take anything and do nothing.
    template <typename... Arguments>
    void build(Arguments&&...) {}
    template <typename... Arguments>
    void findPin(Arguments&&...) {}
    template <typename... Arguments>
    void enableBackButton(Arguments&&...) {}
    template <typename... Arguments>
    void clearContent(Arguments&&...) {}
    template <typename... Arguments>
    void enableQuestionButton(Arguments&&...) {}
    template <typename... Arguments>
    void enableMyButton(Arguments&&...) {}
    template <typename... Arguments>
    void enableInfoButton(Arguments&&...) {}
    template <typename... Arguments>
    void moreReset(Arguments&&...) {}
    template <typename... Arguments>
    void showGalleries(Arguments&&...) {}
    template <typename... Arguments>
    void setReloadable(Arguments&&...) {}
    template <typename... Arguments>
    void stopMap(Arguments&&...) {}

    // The older map's point loader: GETs the url and turns its `data` records into points.
    void loadPinsData(const std::string& url);
    // The answer text of that request (public so the parse can be tested without a server).
    void pinsDataArrived(const std::string& answer);

private:
    std::map<std::string, platform::JsonValue> properties_;
    std::shared_ptr<platform::HttpLoader> loader_;
    bool infoLoaded_ = false;
    std::vector<platform::JsonValue> mapData_;
    std::vector<platform::JsonValue> featured_;
    std::vector<platform::JsonValue> credits_;
};
