/*
 * Keeps named secrets as string members of one JSON object on disk. Nothing is cached: get, set
 * and remove each read the file again, then set writes the whole object back through AtomicFile,
 * and remove does so only if the entry was there. A file that is missing, unreadable or not a JSON
 * object reads as having no entries.
 */
#include "platform/storage/FileCredentialStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

namespace {

using Entries = nlohmann::json;

constexpr mode_t PRIVATE_MODE = 0600;

// Names the entry, never the secret.
void warnAbout(const char* action, const std::string& name) {
    Log::warning(std::string("credential store: could not ") + action + " the entry \"" + name +
                 "\"");
}

void tightenMode(const std::filesystem::path& path) {
    struct stat info {};
    // Only the permission bits are compared: 0644 differs from 0600 and is reset, while a file
    // already at 0600 needs no chmod.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0777) != PRIVATE_MODE)
        ::chmod(path.c_str(), PRIVATE_MODE);
}

Entries readEntries(const std::filesystem::path& path) {
    auto text = AtomicFile::read(path);
    if (!text) return Entries::object();
    tightenMode(path);
    // With exceptions off, malformed text gives a discarded value, for which is_object is false.
    Entries parsed = Entries::parse(*text, nullptr, /*allow_exceptions=*/false);
    return parsed.is_object() ? parsed : Entries::object();
}

bool writeEntries(const std::filesystem::path& path, const Entries& entries) {
    if (!AppStorage::ensureFolder(path.parent_path())) return false;
    std::string text;
    try {
        text = entries.dump();
    } catch (const Entries::type_error&) {
        return false;  // not UTF-8: storing an altered secret would be worse than refusing
    }
    return AtomicFile::write(path, text, PRIVATE_MODE);
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path path)
    : path_(path.empty() ? AppStorage::directory() / FILE_NAME : std::move(path)) {
    // A temporary left by a killed writer may hold a token the user has since logged out of.
    AtomicFile::removeStaleTemporaries(path_.parent_path().empty() ? "." : path_.parent_path());
}

std::optional<std::string> FileCredentialStore::get(const std::string& name) {
    Entries entries = readEntries(path_);
    auto it = entries.find(name);
    // An entry that holds a number or an object counts as absent; get<std::string> would throw on
    // it.
    if (it == entries.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool FileCredentialStore::set(const std::string& name, const std::string& secret) {
    Entries entries = readEntries(path_);
    entries[name] = secret;
    if (writeEntries(path_, entries)) return true;
    warnAbout("store", name);
    return false;
}

bool FileCredentialStore::remove(const std::string& name) {
    Entries entries = readEntries(path_);
    // With no such entry there is nothing to change, so the file is neither rewritten nor created.
    if (entries.erase(name) == 0) return true;
    if (writeEntries(path_, entries)) return true;
    warnAbout("remove", name);
    return false;
}

}  // namespace platform
