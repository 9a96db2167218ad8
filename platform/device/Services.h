#pragma once

#include <functional>
#include <memory>

#include "platform/device/TextInput.h"

namespace platform {

class Analytics;
class Application;
class CredentialStore;
class DeviceCalendar;
class DialogService;
class Geolocation;
class MapView;
class PhotoSource;
class RatingPrompt;
class ShareSheet;
class UrlOpener;
class WebView;

// The process's current backend of each device service. Until one is installed each getter
// answers a headless backend, so nothing ever meets a null service; the desktop and tests
// install their own. Getters hand out shared ownership: replacing a service never pulls it
// away from a caller that is using it.
class Services {
public:
    // Makes a native text input of the installed kind; never null.
    using TextInputMaker = std::function<std::shared_ptr<TextInput>(TextInputLines lines)>;

    static std::shared_ptr<Analytics> analytics();
    static std::shared_ptr<Application> application();
    static std::shared_ptr<CredentialStore> credentials();
    static std::shared_ptr<DeviceCalendar> calendar();
    static std::shared_ptr<DialogService> dialogs();
    static std::shared_ptr<Geolocation> geolocation();
    // The one map view of the process: every page that shows a map shares it.
    static std::shared_ptr<MapView> mapView();
    static std::shared_ptr<PhotoSource> camera();
    static std::shared_ptr<PhotoSource> photoRoll();
    static std::shared_ptr<PhotoSource> fileBrowser();
    static std::shared_ptr<RatingPrompt> rating();
    static std::shared_ptr<ShareSheet> shareSheet();
    static std::shared_ptr<UrlOpener> urlOpener();
    static std::shared_ptr<WebView> webView();
    // A new native text input; the caller owns it. A maker that answers null gets a headless
    // input instead.
    static std::shared_ptr<TextInput> makeTextInput(TextInputLines lines);

    // Null puts a fresh headless backend back.
    static void setAnalytics(std::shared_ptr<Analytics> service);
    static void setApplication(std::shared_ptr<Application> service);
    static void setCredentials(std::shared_ptr<CredentialStore> service);
    static void setCalendar(std::shared_ptr<DeviceCalendar> service);
    static void setDialogs(std::shared_ptr<DialogService> service);
    static void setGeolocation(std::shared_ptr<Geolocation> service);
    static void setMapView(std::shared_ptr<MapView> service);
    static void setCamera(std::shared_ptr<PhotoSource> service);
    static void setPhotoRoll(std::shared_ptr<PhotoSource> service);
    static void setFileBrowser(std::shared_ptr<PhotoSource> service);
    static void setRating(std::shared_ptr<RatingPrompt> service);
    static void setShareSheet(std::shared_ptr<ShareSheet> service);
    static void setUrlOpener(std::shared_ptr<UrlOpener> service);
    static void setWebView(std::shared_ptr<WebView> service);
    // An empty maker puts the headless one back. Inputs made before keep their kind.
    static void setTextInputMaker(TextInputMaker maker);

    // Every service back to a fresh headless backend (between tests).
    static void reset();
};

}  // namespace platform
