/*
 * Serves entries from a map and logs each call before doing anything else, so refused and
 * unsuccessful calls are recorded too; the log holds names, not secrets.
 */
#include "platform/storage/HeadlessCredentialStore.h"

namespace platform {

std::optional<std::string> HeadlessCredentialStore::get(const std::string& name) {
    calls_.push_back({Operation::Get, name});
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool HeadlessCredentialStore::set(const std::string& name, const std::string& secret) {
    calls_.push_back({Operation::Set, name});
    if (writes_ != Writes::Accepted) return false;
    entries_[name] = secret;
    return true;
}

bool HeadlessCredentialStore::remove(const std::string& name) {
    calls_.push_back({Operation::Remove, name});
    // Unlike set, this goes ahead under NewEntriesRefused. Removing an absent name also returns
    // true.
    if (writes_ == Writes::Refused) return false;
    entries_.erase(name);
    return true;
}

}  // namespace platform
