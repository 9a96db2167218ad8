/*
 * Reads whole files up to a size limit and replaces them through a temporary file beside the
 * target. A write creates the temporary, sets its mode, fills and syncs it, runs the hook if one
 * is set, and renames it into place; a failure up to and including the rename removes the
 * temporary and leaves the target alone. The temporary's name follows a fixed pattern that
 * isTemporaryName recognises, which is how removeStaleTemporaries finds leftovers.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

std::function<void(const std::filesystem::path&)>& beforeRenameHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

// A single write may take fewer bytes than asked: of 10 bytes it may take 4, and the loop goes on
// with the other 6. EINTR means nothing was written, so the same bytes are tried again.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    // Non-blocking, so a FIFO or a device in the file's place cannot hold the open; only a
    // regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        // The size from fstat is only a first check, since the file can grow while it is read.
        // Exactly maxBytes is still accepted.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

bool AtomicFile::write(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // Appended piece by piece: GCC 12 warns falsely about "." + string (-Wrestrict).
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-XXXXXX";
    std::string temporary = (folder / name).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // fchmod isn't cut down by the umask, unlike a mode given at creation. The sync must come
    // before the rename, or a crash could leave the target's name on incomplete data.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even when an
    // earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && beforeRenameHook()) beforeRenameHook()(temporary);
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool AtomicFile::isTemporaryName(std::string_view fileName) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kRandom = 6;  // mkostemp's XXXXXX
    if (fileName.size() < 1 + 1 + kMark.size() + kRandom || fileName[0] != '.') return false;
    // The shortest match, such as ".a.tmp-abc123", has 1 + 1 + 5 + 6 = 13 characters; mark is then
    // 13 - 6 - 5 = 2, where ".tmp-" starts.
    const std::size_t mark = fileName.size() - kRandom - kMark.size();
    return fileName.substr(mark, kMark.size()) == kMark;
}

int AtomicFile::removeStaleTemporaries(const std::filesystem::path& folder,
                                       std::chrono::seconds minimumAge) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    for (const auto& entry : entries) {
        if (!isTemporaryName(entry.path().filename().string())) continue;
        // is_regular_file follows links, so a link to a regular file is only caught by the second
        // test.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const auto modified = entry.last_write_time(error);
        if (error || now - modified < minimumAge) continue;
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

void AtomicFile::setBeforeRenameHook(
    std::function<void(const std::filesystem::path& temporary)> hook) {
    beforeRenameHook() = std::move(hook);
}

}  // namespace platform
