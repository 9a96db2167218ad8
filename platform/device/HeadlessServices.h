#pragma once

#include <memory>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessDeviceCalendar.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/HeadlessPhotoSource.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessShareSheet.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/device/MapViewHeadless.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/storage/HeadlessCredentialStore.h"

namespace platform {

// Fresh headless backends for every service, installed at once, with typed handles for a
// test or the headless host to answer and inspect them.
struct HeadlessServices {
    // The text inputs made through Services::makeTextInput since the install. Only weak
    // references are kept: an input lives as long as its owner holds it.
    class TextInputs {
    public:
        std::shared_ptr<TextInputHeadless> make(TextInputLines lines);
        // Those still alive, oldest first.
        std::vector<std::shared_ptr<TextInputHeadless>> alive() const;
        // The newest one still alive; null when none is.
        std::shared_ptr<TextInputHeadless> newest() const;
        // The one that has the focus; null when the focus is elsewhere or nowhere.
        std::shared_ptr<TextInputHeadless> focused() const;

    private:
        std::vector<std::weak_ptr<TextInputHeadless>> made_;
    };

    std::shared_ptr<HeadlessAnalytics> analytics;
    std::shared_ptr<Application> application;
    std::shared_ptr<HeadlessCredentialStore> credentials;
    std::shared_ptr<HeadlessDeviceCalendar> calendar;
    std::shared_ptr<DialogServiceHeadless> dialogs;
    std::shared_ptr<HeadlessGeolocation> geolocation;
    std::shared_ptr<MapViewHeadless> mapView;
    std::shared_ptr<HeadlessPhotoSource> camera;
    std::shared_ptr<HeadlessPhotoSource> photoRoll;
    std::shared_ptr<HeadlessPhotoSource> fileBrowser;
    std::shared_ptr<HeadlessRatingPrompt> rating;
    std::shared_ptr<HeadlessShareSheet> shareSheet;
    std::shared_ptr<HeadlessUrlOpener> urlOpener;
    std::shared_ptr<HeadlessWebView> webView;
    std::shared_ptr<TextInputs> textInputs;

    static HeadlessServices install(std::string installedVersion = Application::DEFAULT_VERSION);
};

}  // namespace platform
