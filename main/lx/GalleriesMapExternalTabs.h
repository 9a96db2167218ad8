#pragma once

#include <memory>

#include "main/lx/ExternalTabsScrolled.h"
#include "platform/display/Button.h"

// The strip of the user's own maps on the map page, with a share button at its right end that
// shares the selected map. The button shows once the strip has maps and takes taps only while the
// page enables it (after the selected map's exhibits arrived).
class GalleriesMapExternalTabs : public ExternalTabsScrolled {
public:
    GalleriesMapExternalTabs();
    void onDesignBuilt() override;
    void enableShare(bool on);
    bool shareEnabled() const { return shareEnabled_; }
    void init(double width, double height, double visibleHeight, double scale) override;

    std::shared_ptr<platform::Button> shareMap_btn;

protected:
    void dataLoaded(const platform::HttpCompleteEvent& event) override;
    void dataLoadError(const platform::HttpErrorEvent& event) override;
    void resetLoading() override;

private:
    void showShareButton();
    bool shareEnabled_ = false;
    std::unique_ptr<TapHandler> shareTap_;
};
