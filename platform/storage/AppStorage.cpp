/*
 * Works out where the app's own files live and answers questions about files there. Calls that
 * take a file name go through resolve, which checks the name before joining it to the folder, so
 * exists and deleteFile never act on a refused one. The folder is worked out anew on each call,
 * from the override if one is set, else from the environment, and created if need be. Temporary
 * folders are separate: they are made under GLib's temporary directory and later swept by name,
 * owner and age.
 */
#include "platform/storage/AppStorage.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/storage/WriteBehind.h"

namespace platform {

namespace {

constexpr const char* APP_FOLDER = "easelry";

std::optional<std::filesystem::path>& directoryOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path dataHome() {
    // Read each time rather than through GLib, which caches the variables at first use.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, as the XDG base directory rules ask; an unset or empty variable
    // also falls through to HOME.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && home[0] == '/') ? home : g_get_home_dir();
    return base / ".local" / "share";
}

}  // namespace

std::filesystem::path AppStorage::directory() {
    std::filesystem::path folder =
        directoryOverride() ? *directoryOverride() : dataHome() / APP_FOLDER;
    ensureFolder(folder);
    return folder;
}

void AppStorage::setDirectoryOverride(std::optional<std::filesystem::path> folder) {
    // What was queued for the old folder is written there before it goes out of use.
    WriteBehind::drain();
    directoryOverride() = std::move(folder);
}

bool AppStorage::isPlainFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find('/') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // Matches ".." anywhere, so a name such as "a..b" is refused too.
    if (name.find("..") != std::string_view::npos) return false;
    return true;
}

std::optional<std::filesystem::path> AppStorage::resolve(std::string_view fileName) {
    if (!isPlainFileName(fileName)) return std::nullopt;
    return directory() / std::filesystem::path(std::string(fileName));
}

bool AppStorage::exists(std::string_view fileName) {
    auto path = resolve(fileName);
    if (!path) return false;
    struct stat info {};
    // lstat looks at the entry itself, so a dangling symbolic link counts as existing, and so does
    // a folder.
    return ::lstat(path->c_str(), &info) == 0;
}

AppStorage::DeleteResult AppStorage::deleteFile(std::string_view fileName) {
    auto path = resolve(fileName);
    if (!path) return DeleteResult::Refused;
    // unlink removes a symbolic link itself, never what it points to, and refuses folders.
    if (::unlink(path->c_str()) == 0) return DeleteResult::Deleted;
    return errno == ENOENT ? DeleteResult::Missing : DeleteResult::Failed;
}

std::filesystem::path AppStorage::temporaryDirectory() {
    return g_get_tmp_dir();
}

std::optional<std::filesystem::path> AppStorage::createTemporaryDirectory(std::string_view prefix) {
    std::string name(prefix);
    name += "-XXXXXX";
    std::string pattern = (temporaryDirectory() / name).string();
    // mkdtemp makes the folder with mode 0700 under a name nobody else can have taken.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

int AppStorage::removeStaleTemporaryDirectories(std::string_view prefix,
                                                std::chrono::seconds minimumAge) {
    constexpr std::size_t kRandom = 6;  // mkdtemp's XXXXXX
    std::error_code error;
    std::filesystem::directory_iterator entries(temporaryDirectory(), error);
    if (error) return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // With the prefix "easelry" a match is 7 + 1 + 6 = 14 characters long. The length test
        // comes first and short-circuits, so name[prefix.size()] is never out of range.
        if (name.size() != prefix.size() + 1 + kRandom ||
            name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '-')
            continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        const auto modified = std::filesystem::last_write_time(entry.path(), error);
        // A folder whose modification time can't be read, or is more recent than minimumAge,
        // stays: a running process may still be using it.
        if (error || now - modified < minimumAge) continue;
        // remove_all deletes links inside, never what they point to.
        if (std::filesystem::remove_all(entry.path(), error) > 0 && !error) ++removed;
    }
    return removed;
}

bool AppStorage::ensureFolder(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b" in turn. EEXIST is expected for parents
        // already there, whose modes stay as they are; it also comes back when a plain file holds
        // the last name, which the final stat catches.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
