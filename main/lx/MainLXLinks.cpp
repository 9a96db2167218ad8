#include "main/Index.h"
#include "main/lx/AppLink.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/PremiumInfo.h"

// Links that open the app: read, held in the one-action slot, and carried out once Home has been
// shown and nothing on screen would be lost by sliding the map page in.

void MainLX::appInvoke(const std::vector<std::string>& arguments) {
    if (Index::IOS_VERSION && arguments.size() < 3) return;
    if (arguments.size() <= 1) return;
    const std::optional<int> mapId = AppLink::sharedMapId(arguments.front());
    if (!mapId) return;
    pending_.setPending(AppPending::SHARE_MAP, {std::to_string(*mapId)});
    checkPending();
}

bool MainLX::textBeingWritten() const {
    // Closing these would throw away what the user is typing.
    return hscroll_ == PageId::NOTES || hscroll_ == PageId::TOUR_REQUEST ||
           (guestbook_mc && guestbook_mc->visible());
}

void MainLX::checkPending() {
    auto gate = PremiumInfo::getInstance();
    if (gate->checkFlow()) {
        if (!gate->hasEventListener(BMEvent::STEPS_COMPLETED)) {
            std::weak_ptr<EventDispatcher> alive = weak_from_this();
            premiumListener_ =
                gate->addEventListener(BMEvent::STEPS_COMPLETED, [this, alive](platform::Event&) {
                    if (!alive.expired()) premiumStepsCompleted();
                });
        }
        return;
    }
    if (!pending_.isPending()) return;
    if (_wrongVersion) return;
    if (hscrolling_) return;
    if (!artHome_->wasLaunched()) return;
    if (hscroll_ == PageId::REGISTER) return;
    if (textBeingWritten()) return;
    if (pending_.getType() == AppPending::SHARE_MAP) {
        const std::vector<std::string>& args = pending_.getArgs();
        const int mapId = args.empty() ? 0 : AppLink::idNumber(args.front());
        pending_.resetPending();
        closePossiblePopups();
        goShareGalleryMap(mapId);
    } else {
        pending_.resetPending();
    }
}

void MainLX::premiumStepsCompleted() {
    auto gate = PremiumInfo::getInstance();
    if (premiumListener_) {
        gate->removeEventListener(BMEvent::STEPS_COMPLETED, premiumListener_);
        premiumListener_ = 0;
    }
    checkPending();
}

void MainLX::scrollContentComplete() {
    checkPending();
}
