#pragma once

#include <memory>

#include "platform/device/Application.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessDeviceCalendar.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/HeadlessPhotoSource.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessShareSheet.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/storage/HeadlessCredentialStore.h"

namespace platform {

// Fresh headless backends for every service, installed at once, with typed handles for a
// test or the headless host to answer and inspect them.
struct HeadlessServices {
    std::shared_ptr<HeadlessAnalytics> analytics;
    std::shared_ptr<Application> application;
    std::shared_ptr<HeadlessCredentialStore> credentials;
    std::shared_ptr<HeadlessDeviceCalendar> calendar;
    std::shared_ptr<HeadlessGeolocation> geolocation;
    std::shared_ptr<HeadlessPhotoSource> camera;
    std::shared_ptr<HeadlessPhotoSource> photoRoll;
    std::shared_ptr<HeadlessPhotoSource> fileBrowser;
    std::shared_ptr<HeadlessRatingPrompt> rating;
    std::shared_ptr<HeadlessShareSheet> shareSheet;
    std::shared_ptr<HeadlessUrlOpener> urlOpener;
    std::shared_ptr<HeadlessWebView> webView;

    static HeadlessServices install(std::string installedVersion = Application::DEFAULT_VERSION);
};

}  // namespace platform
