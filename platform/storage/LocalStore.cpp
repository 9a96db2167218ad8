#include "platform/storage/LocalStore.h"

#include <map>
#include <set>

#include "platform/storage/AppStorage.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SafeFileName.h"
#include "platform/storage/WriteBehind.h"

namespace platform {

namespace {

constexpr const char* STORE_SUFFIX = ".json";

// Open stores by file path; weak, so a store closes when its last holder lets go. Never
// destroyed: a store held in some other static may close (and flush) during exit.
std::map<std::string, std::weak_ptr<LocalStore>>& openStores() {
    static auto* stores = new std::map<std::string, std::weak_ptr<LocalStore>>();
    return *stores;
}

// A writer killed before its rename leaves its temporary file; the first open of a folder in
// this process clears the old ones.
void sweepOnce(const std::filesystem::path& folder) {
    static auto* swept = new std::set<std::string>();
    if (swept->insert(folder.string()).second) AtomicFile::removeStaleTemporaries(folder);
}

}  // namespace

std::optional<std::string> LocalStore::fileNameOf(std::string_view name) {
    return SafeFileName::encode(name, STORE_SUFFIX);
}

std::filesystem::path LocalStore::folder() {
    return AppStorage::directory() / "stores";
}

void LocalStore::flushAll() {
    for (const auto& [path, weak] : openStores())
        if (auto store = weak.lock(); store && store->hasPendingChanges()) store->flush();
    WriteBehind::drain();
}

std::shared_ptr<LocalStore> LocalStore::open(std::string_view name) {
    auto fileName = fileNameOf(name);
    if (!fileName) return nullptr;
    std::filesystem::path path = folder() / *fileName;
    auto& stores = openStores();
    if (auto it = stores.find(path.string()); it != stores.end()) {
        if (auto store = it->second.lock()) return store;
    }
    sweepOnce(path.parent_path());
    std::shared_ptr<LocalStore> store(new LocalStore(std::string(name), path));
    store->load();
    stores[path.string()] = store;
    return store;
}

LocalStore::LocalStore(std::string name, std::filesystem::path path)
    : name_(std::move(name)), path_(std::move(path)) {}

LocalStore::~LocalStore() {
    if (dirty_) flush();
    auto& stores = openStores();
    if (auto it = stores.find(path_.string()); it != stores.end() && it->second.expired())
        stores.erase(it);
}

void LocalStore::load() {
    data_ = Value::object();
    // A store closed with its write still queued is opened again from what it wrote.
    auto text = WriteBehind::pending(path_);
    if (!text) text = AtomicFile::read(path_);
    if (!text) return;
    auto parsed = Value::parse(*text);
    if (parsed && parsed->isObject()) data_ = std::move(*parsed);
}

std::optional<LocalStore::Value> LocalStore::get(const std::string& key) const {
    if (!data_.has(key)) return std::nullopt;
    return data_.at(key);
}

void LocalStore::set(const std::string& key, Value value) {
    if (data_.has(key) && data_.at(key) == value) return;
    data_.set(key, std::move(value));
    dirty_ = true;
}

void LocalStore::remove(const std::string& key) {
    if (data_.erase(key)) dirty_ = true;
}

void LocalStore::clear() {
    if (data_.empty()) return;
    data_ = Value::object();
    dirty_ = true;
}

bool LocalStore::flush() {
    // A write handed over earlier must not land over this one.
    WriteBehind::drain();
    if (!AppStorage::ensureFolder(path_.parent_path())) return false;
    // dump() replaces invalid UTF-8 rather than failing: a stray byte must not cost the store.
    if (!AtomicFile::write(path_, data_.dump())) return false;
    dirty_ = false;
    return true;
}

void LocalStore::flushSoon() {
    if (!dirty_) return;
    WriteBehind::post(path_, data_.dump());
    dirty_ = false;
}

}  // namespace platform
