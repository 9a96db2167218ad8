/*
 * Decides at launch whether to ask for a rating, and acts on the answer. reportLaunch() compares
 * the time since the first run, or since the last prompt, with the configured wait and calls
 * promptNow() when it is over. The answer comes back through answered(). State between runs lives
 * in the local store under the three keys below.
 */
#include "platform/device/DesktopRatingPrompt.h"

#include <algorithm>

#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/WallClock.h"

namespace platform {

namespace {

constexpr const char* FIRST_RUN = "first-run";
constexpr const char* LAST_PROMPT = "last-prompt";
constexpr const char* FINISHED = "finished";

}  // namespace

DesktopRatingPrompt::DesktopRatingPrompt(DialogHook dialog) : dialog_(std::move(dialog)) {}

DesktopRatingPrompt::~DesktopRatingPrompt() = default;

void DesktopRatingPrompt::reportLaunch() {
    auto store = LocalStore::open(STORE_NAME);
    if (!store) return;
    const std::int64_t now = WallClock::nowEpochMs();
    // Written once, and before the check for a dialog, so the days count from the first launch
    // even if no dialog is set yet.
    if (!store->has(FIRST_RUN)) {
        store->set(FIRST_RUN, now);
        store->flushSoon();
    }
    if (!isSupported() || store->get(FINISHED).value_or(JsonValue(false)).asBool()) return;

    // Negative days count as 0; 3 days give 259,200,000 ms.
    const std::int64_t wait = std::max(0, settings_.daysUntilPrompt) * DAY_MS;
    const auto lastPrompt = store->get(LAST_PROMPT);
    const std::int64_t since = lastPrompt ? lastPrompt->asInt() : store->get(FIRST_RUN)->asInt();
    // After a "later" the wait is at least a day, also when no days were configured.
    const std::int64_t needed = lastPrompt ? std::max(wait, DAY_MS) : wait;
    // With 0 days configured, the first launch already prompts, but after a prompt 86,400,000 ms
    // must pass.
    if (now - since < needed) return;
    promptNow();
}

void DesktopRatingPrompt::promptNow() {
    if (!dialog_) return;
    // Stored before the dialog appears, so a prompt that is never answered also restarts the wait.
    if (auto store = LocalStore::open(STORE_NAME)) {
        store->set(LAST_PROMPT, WallClock::nowEpochMs());
        store->flush();
    }
    // The dialog may outlive this object; the weak pointer turns a late answer into nothing.
    std::weak_ptr<bool> alive = alive_;
    dialog_(settings_.title, settings_.message, [this, alive](Answer answer) {
        if (!alive.expired()) answered(answer);
    });
}

void DesktopRatingPrompt::answered(Answer answer) {
    // Nothing to store: promptNow() has already saved the time from which the next wait counts.
    if (answer == Answer::Later) return;
    if (auto store = LocalStore::open(STORE_NAME)) {
        store->set(FINISHED, true);
        store->flush();
    }
    if (answer == Answer::Rate) {
        const std::string link = storeLink(settings_);
        if (!link.empty()) Services::urlOpener()->open(link);
    }
}

}  // namespace platform
