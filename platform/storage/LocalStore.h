#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonValue.h"

namespace platform {

// A small key-value store kept in one file of the app-storage folder, opened by name. Changes
// live in memory until flush(), which replaces the file atomically; a store dropped with
// unflushed changes flushes them. A missing, torn or corrupt file reads as an empty store.
// Opening a name that is already open gives the same object, so two holders never overwrite
// each other's changes.
class LocalStore {
public:
    using Value = JsonValue;

    // Null when the name cannot name a store (empty, or too long once encoded).
    static std::shared_ptr<LocalStore> open(std::string_view name);
    // The file name a store name maps to (SafeFileName), so no name reaches outside the folder.
    static std::optional<std::string> fileNameOf(std::string_view name);
    // The folder that holds the stores, inside the app-storage folder.
    static std::filesystem::path folder();
    // Writes every open store with pending changes, and waits for those handed to the writer
    // thread: the last thing before the process ends without unwinding (a restart in place).
    static void flushAll();

    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;
    ~LocalStore();

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    bool has(const std::string& key) const { return data_.has(key); }
    std::optional<Value> get(const std::string& key) const;
    std::vector<std::string> keys() const { return data_.keys(); }

    void set(const std::string& key, Value value);
    void remove(const std::string& key);
    void clear();

    // Writes the store now; false when the file could not be replaced (the changes stay pending).
    bool flush();
    // Hands the contents to a writer thread and counts them as written, for the UI thread, which
    // must not wait on the disk; a failed write is logged. Later flushes land after it.
    void flushSoon();
    bool hasPendingChanges() const { return dirty_; }

private:
    LocalStore(std::string name, std::filesystem::path path);
    void load();

    std::string name_;
    std::filesystem::path path_;
    Value data_ = Value::object();
    bool dirty_ = false;
};

}  // namespace platform
