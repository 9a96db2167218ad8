#include "platform/device/HeadlessServices.h"

#include "platform/device/Services.h"

namespace platform {

HeadlessServices HeadlessServices::install(std::string installedVersion) {
    HeadlessServices services{
        std::make_shared<HeadlessAnalytics>(),
        std::make_shared<Application>(std::move(installedVersion)),
        std::make_shared<HeadlessCredentialStore>(),
        std::make_shared<HeadlessDeviceCalendar>(),
        std::make_shared<HeadlessGeolocation>(),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::Camera),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::PhotoRoll),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::FileBrowser),
        std::make_shared<HeadlessRatingPrompt>(),
        std::make_shared<HeadlessShareSheet>(),
        std::make_shared<HeadlessUrlOpener>(),
        std::make_shared<HeadlessWebView>(),
    };
    Services::setAnalytics(services.analytics);
    Services::setApplication(services.application);
    Services::setCredentials(services.credentials);
    Services::setCalendar(services.calendar);
    Services::setGeolocation(services.geolocation);
    Services::setCamera(services.camera);
    Services::setPhotoRoll(services.photoRoll);
    Services::setFileBrowser(services.fileBrowser);
    Services::setRating(services.rating);
    Services::setShareSheet(services.shareSheet);
    Services::setUrlOpener(services.urlOpener);
    Services::setWebView(services.webView);
    return services;
}

}  // namespace platform
