#include "main/lx/ArtDBConnector.h"

#include "main/BMEvent.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"

ArtDBConnector::ArtDBConnector() : dispatcher_(std::make_shared<platform::EventDispatcher>()) {}

ArtDBConnector::~ArtDBConnector() {
    *alive_ = false;
}

platform::ListenerId ArtDBConnector::addEventListener(
    const std::string& type, platform::EventDispatcher::Listener listener) {
    return dispatcher_->addEventListener(type, std::move(listener));
}

void ArtDBConnector::connect() {
    for (const std::string& name : _databasesToRemove) {
        // A missing file is simply skipped; other files of app storage are never touched.
        platform::AppStorage::deleteFile(name);
    }
    // The controller makes its loading preloader visible after this returns and removes it on
    // the report, so the report must come in a later turn of the loop.
    std::weak_ptr<bool> alive = alive_;
    std::shared_ptr<platform::EventDispatcher> dispatcher = dispatcher_;
    platform::FrameLoop& loop = platform::FrameLoop::instance();
    loop.schedule(loop.nowMs(), [alive, dispatcher] {
        if (alive.expired()) return;
        BMEvent ready(BMEvent::DB_CONNECTED, BMParams());
        dispatcher->dispatchEvent(ready);
    });
}
