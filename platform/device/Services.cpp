/*
 * Keeps one process-wide registry of device services and answers the static getters and setters
 * from it. Each getter goes through a slot that builds its default backend on the first request
 * and then hands out that same instance until a setter replaces it. Text inputs differ: only a
 * maker function is kept, so each request runs the maker and falls back to a new headless input.
 * There is no locking here, so callers have to keep to one thread or take turns themselves.
 */
#include "platform/device/Services.h"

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
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

// One slot per service: the installed backend, or a headless one made on first use.
template <typename Service, typename Headless, typename... Arguments>
class Slot {
public:
    // Stores only the recipe: the arguments are copied into the closure, so the backend can be
    // built later, and built again after a null set().
    Slot(Arguments... arguments)
        : make_([=] { return std::make_shared<Headless>(arguments...); }) {}
    std::shared_ptr<Service> get() {
        // Also true after set() was given null, so the replacement default is made at the next
        // get() and not at once.
        if (!service_) service_ = make_();
        return service_;
    }
    void set(std::shared_ptr<Service> service) { service_ = std::move(service); }

private:
    std::function<std::shared_ptr<Service>()> make_;
    std::shared_ptr<Service> service_;
};

// Building a registry creates no backend, as each slot starts out empty.
struct Registry {
    Slot<Analytics, HeadlessAnalytics> analytics;
    // Application serves as its own default, so both parameters name the same class.
    Slot<Application, Application> application;
    Slot<CredentialStore, HeadlessCredentialStore> credentials;
    Slot<DeviceCalendar, HeadlessDeviceCalendar> calendar;
    Slot<DialogService, DialogServiceHeadless> dialogs;
    Slot<Geolocation, HeadlessGeolocation> geolocation;
    Slot<MapView, MapViewHeadless> mapView;
    // The three photo slots share one backend class; the kind given here is what tells their
    // instances apart.
    Slot<PhotoSource, HeadlessPhotoSource, PhotoSource::Kind> camera{PhotoSource::Kind::Camera};
    Slot<PhotoSource, HeadlessPhotoSource, PhotoSource::Kind> photoRoll{
        PhotoSource::Kind::PhotoRoll};
    Slot<PhotoSource, HeadlessPhotoSource, PhotoSource::Kind> fileBrowser{
        PhotoSource::Kind::FileBrowser};
    Slot<RatingPrompt, HeadlessRatingPrompt> rating;
    Slot<ShareSheet, HeadlessShareSheet> shareSheet;
    Slot<UrlOpener, HeadlessUrlOpener> urlOpener;
    Slot<WebView, HeadlessWebView> webView;
    Services::TextInputMaker textInputMaker;
};

Registry& registry() {
    // Backends reach the frame loop when they are destroyed: it must outlive this registry, so
    // it is made first (statics die in reverse order).
    FrameLoop::instance();
    // A function static is built on the first call, so services can already be used from other
    // static initialisers.
    static Registry value;
    return value;
}

}  // namespace

std::shared_ptr<Analytics> Services::analytics() {
    return registry().analytics.get();
}
std::shared_ptr<Application> Services::application() {
    return registry().application.get();
}
std::shared_ptr<CredentialStore> Services::credentials() {
    return registry().credentials.get();
}
std::shared_ptr<DeviceCalendar> Services::calendar() {
    return registry().calendar.get();
}
std::shared_ptr<DialogService> Services::dialogs() {
    return registry().dialogs.get();
}
std::shared_ptr<Geolocation> Services::geolocation() {
    return registry().geolocation.get();
}
std::shared_ptr<MapView> Services::mapView() {
    return registry().mapView.get();
}
std::shared_ptr<PhotoSource> Services::camera() {
    return registry().camera.get();
}
std::shared_ptr<PhotoSource> Services::photoRoll() {
    return registry().photoRoll.get();
}
std::shared_ptr<PhotoSource> Services::fileBrowser() {
    return registry().fileBrowser.get();
}
std::shared_ptr<RatingPrompt> Services::rating() {
    return registry().rating.get();
}
std::shared_ptr<ShareSheet> Services::shareSheet() {
    return registry().shareSheet.get();
}
std::shared_ptr<UrlOpener> Services::urlOpener() {
    return registry().urlOpener.get();
}
std::shared_ptr<WebView> Services::webView() {
    return registry().webView.get();
}
std::shared_ptr<TextInput> Services::makeTextInput(TextInputLines lines) {
    // Copied first: a maker may install another one while it runs.
    const TextInputMaker maker = registry().textInputMaker;
    // Calling an empty std::function would throw, so no maker is treated like a maker that answers
    // null.
    std::shared_ptr<TextInput> input = maker ? maker(lines) : nullptr;
    return input ? input : std::make_shared<TextInputHeadless>(lines);
}

// Like the setters below, this fills the slot without asking for the old service first, so a
// backend installed before the first getter call saves making the default.
void Services::setAnalytics(std::shared_ptr<Analytics> service) {
    registry().analytics.set(std::move(service));
}
void Services::setApplication(std::shared_ptr<Application> service) {
    registry().application.set(std::move(service));
}
void Services::setCredentials(std::shared_ptr<CredentialStore> service) {
    registry().credentials.set(std::move(service));
}
void Services::setCalendar(std::shared_ptr<DeviceCalendar> service) {
    registry().calendar.set(std::move(service));
}
void Services::setDialogs(std::shared_ptr<DialogService> service) {
    registry().dialogs.set(std::move(service));
}
void Services::setGeolocation(std::shared_ptr<Geolocation> service) {
    registry().geolocation.set(std::move(service));
}
void Services::setMapView(std::shared_ptr<MapView> service) {
    registry().mapView.set(std::move(service));
}
void Services::setCamera(std::shared_ptr<PhotoSource> service) {
    registry().camera.set(std::move(service));
}
void Services::setPhotoRoll(std::shared_ptr<PhotoSource> service) {
    registry().photoRoll.set(std::move(service));
}
void Services::setFileBrowser(std::shared_ptr<PhotoSource> service) {
    registry().fileBrowser.set(std::move(service));
}
void Services::setRating(std::shared_ptr<RatingPrompt> service) {
    registry().rating.set(std::move(service));
}
void Services::setShareSheet(std::shared_ptr<ShareSheet> service) {
    registry().shareSheet.set(std::move(service));
}
void Services::setUrlOpener(std::shared_ptr<UrlOpener> service) {
    registry().urlOpener.set(std::move(service));
}
void Services::setWebView(std::shared_ptr<WebView> service) {
    registry().webView.set(std::move(service));
}
// Kept as a bare function and not a slot, since makeTextInput() must not share one input between
// callers.
void Services::setTextInputMaker(TextInputMaker maker) {
    registry().textInputMaker = std::move(maker);
}

void Services::reset() {
    // Assigning an empty registry drops each slot's share and the text input maker as well. A
    // backend still held elsewhere lives on, and the new ones are made only when asked for.
    registry() = Registry();
}

}  // namespace platform
