#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Files written on a thread of their own, one after another in the order asked, so a store
// written at start costs the UI thread no wait on the disk (a new file's sync can take tens of
// milliseconds on a busy one). At exit, and whenever the app-storage folder changes, what is
// queued is written first; a write asked for after exit has begun is made on the spot.
class WriteBehind {
public:
    // Replaces `path` atomically with `contents`, creating its folder; a failure is logged.
    static void post(std::filesystem::path path, std::string contents);
    // Returns once every write posted so far has been made.
    static void drain();
    // The contents last posted for `path` while not yet in place: what a reader must take for
    // the file's.
    static std::optional<std::string> pending(const std::filesystem::path& path);
};

}  // namespace platform
