#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file reads and all-or-nothing replacement. A write goes to a temporary file in the same
// folder, is synced, renamed over the target and the folder synced, so a crash at any point
// leaves either the old or the new contents, never a mix.
class AtomicFile {
public:
    // The contents, or std::nullopt when the file is missing, not a regular file, a symbolic
    // link, unreadable, or larger than maxBytes.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::size_t maxBytes = 64u << 20);

    // The new file gets exactly this mode, whatever the umask and the old file's mode were.
    static bool write(const std::filesystem::path& path, std::string_view contents,
                      mode_t mode = 0600);

    // Deletes the temporary files that writers killed before their rename left in a folder
    // (".NAME.tmp-XXXXXX"), once they are older than minimumAge: a younger one may belong to a
    // writer still running, here or in a second instance. Returns how many went.
    static int removeStaleTemporaries(const std::filesystem::path& folder,
                                      std::chrono::seconds minimumAge = std::chrono::seconds(60));
    static bool isTemporaryName(std::string_view fileName);

    // Runs after the temporary file is complete and synced, right before the rename. Tests use
    // it to stop a writer at the worst moment; empty removes it.
    static void setBeforeRenameHook(
        std::function<void(const std::filesystem::path& temporary)> hook);
};

}  // namespace platform
