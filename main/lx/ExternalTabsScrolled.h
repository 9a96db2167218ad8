#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/BMDynamicTabsScrolled.h"
#include "platform/data/JsonValue.h"
#include "platform/net/HttpLoader.h"

// A tab strip filled from a server list: it GETs a JSON answer whose `data` holds records with a
// `title`, sorts them by title ignoring case and shows one tab per record, the title upper-cased.
// A preloader shows while the request runs and an empty state after an answer with nothing to
// show or a failure; every answer ends in "info-loaded" {}. getSelectedData gives the selected
// tab's record whole.
class ExternalTabsScrolled : public BMDynamicTabsScrolled {
public:
    ExternalTabsScrolled();
    ~ExternalTabsScrolled() override;
    void onDesignBuilt() override;

    // path is a URL template; "[token]" takes the login token, else it travels as `token`.
    void load(const std::string& path);
    // The record of the selected tab, or null while there is no answer with records.
    std::optional<platform::JsonValue> getSelectedData() const;
    void resetTabs() override;
    void init(double width, double height, double visibleHeight, double scale) override;

    bool isLoading() const { return _loadingLaunched; }
    const std::optional<std::string>& lastPath() const { return lastPath_; }

    std::shared_ptr<platform::DisplayObject> preloader_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;

protected:
    virtual void dataStatusHandler(const platform::HttpStatusEvent& event);
    virtual void dataLoadError(const platform::HttpErrorEvent& event);
    virtual void dataLoaded(const platform::HttpCompleteEvent& event);
    // Whether a's title comes before b's, ignoring case.
    virtual bool sortList(const platform::JsonValue& a, const platform::JsonValue& b) const;
    virtual void resetLoading();

    bool _loadingLaunched = false;
    std::shared_ptr<platform::HttpLoader> _dataLoader;
    std::string _dataLoaderStatus;
    // The last answer's records, sorted; null before an answer and after a reset.
    std::optional<std::vector<platform::JsonValue>> _dataLoaderData;

private:
    void finish();
    void reportLoaded();
    std::optional<std::string> lastPath_;
};
