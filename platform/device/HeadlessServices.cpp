/*
 * Builds one headless backend per service, registers each with Services and returns the same
 * objects as typed handles, so what a test does to a handle reaches the code that uses the
 * service. Text inputs are made on demand instead: the registered maker calls TextInputs::make(),
 * which remembers each input weakly for later lookup.
 */
#include "platform/device/HeadlessServices.h"

#include <algorithm>

#include "platform/device/Services.h"

namespace platform {

std::shared_ptr<TextInputHeadless> HeadlessServices::TextInputs::make(TextInputLines lines) {
    // Expired entries are dropped here only, so the list does not grow with every input ever made.
    // The lookups below have to skip dead entries themselves.
    std::erase_if(made_, [](const auto& input) { return input.expired(); });
    auto input = std::make_shared<TextInputHeadless>(lines);
    made_.push_back(input);
    return input;
}

std::vector<std::shared_ptr<TextInputHeadless>> HeadlessServices::TextInputs::alive() const {
    std::vector<std::shared_ptr<TextInputHeadless>> result;
    for (const auto& weak : made_)
        if (auto input = weak.lock()) result.push_back(std::move(input));
    return result;
}

std::shared_ptr<TextInputHeadless> HeadlessServices::TextInputs::newest() const {
    // New inputs are appended, so walking backwards finds the youngest live one first.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (auto input = it->lock()) return input;
    return nullptr;
}

std::shared_ptr<TextInputHeadless> HeadlessServices::TextInputs::focused() const {
    for (const auto& weak : made_) {
        // The lock keeps the input alive while its focus is checked and hands ownership to the
        // caller.
        auto input = weak.lock();
        if (input && input->hasFocus()) return input;
    }
    return nullptr;
}

HeadlessServices HeadlessServices::install(std::string installedVersion) {
    // The values follow the field order of the struct. Camera, photo roll and file browser share
    // one type, so swapping them would still compile.
    HeadlessServices services{
        std::make_shared<HeadlessAnalytics>(),
        std::make_shared<Application>(std::move(installedVersion)),
        std::make_shared<HeadlessCredentialStore>(),
        std::make_shared<HeadlessDeviceCalendar>(),
        std::make_shared<DialogServiceHeadless>(),
        std::make_shared<HeadlessGeolocation>(),
        std::make_shared<MapViewHeadless>(),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::Camera),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::PhotoRoll),
        std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::FileBrowser),
        std::make_shared<HeadlessRatingPrompt>(),
        std::make_shared<HeadlessShareSheet>(),
        std::make_shared<HeadlessUrlOpener>(),
        std::make_shared<HeadlessWebView>(),
        std::make_shared<TextInputs>(),
    };
    Services::setAnalytics(services.analytics);
    Services::setApplication(services.application);
    Services::setCredentials(services.credentials);
    Services::setCalendar(services.calendar);
    Services::setDialogs(services.dialogs);
    Services::setGeolocation(services.geolocation);
    Services::setMapView(services.mapView);
    Services::setCamera(services.camera);
    Services::setPhotoRoll(services.photoRoll);
    Services::setFileBrowser(services.fileBrowser);
    Services::setRating(services.rating);
    Services::setShareSheet(services.shareSheet);
    Services::setUrlOpener(services.urlOpener);
    Services::setWebView(services.webView);
    // The lambda holds its own shared_ptr to the list, so making inputs still works after the
    // returned handles are gone.
    Services::setTextInputMaker([inputs = services.textInputs](TextInputLines lines) {
        return std::shared_ptr<TextInput>(inputs->make(lines));
    });
    return services;
}

}  // namespace platform
