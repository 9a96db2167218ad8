#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The app's private folder: "easelry" under the XDG data home. Stores, the credential file, the
// calendar folder and the analytics log live here. The app names files in it by plain file name
// only, so anything that could reach outside (a separator or "..") is refused, never resolved.
class AppStorage {
public:
    enum class DeleteResult { Deleted, Missing, Refused, Failed };

    // The folder, created with mode 0700 on first use.
    static std::filesystem::path directory();
    // Tests point the folder somewhere else; std::nullopt returns to the XDG location.
    static void setDirectoryOverride(std::optional<std::filesystem::path> folder);

    // Non-empty, no "/", no "..", no NUL, not ".".
    static bool isPlainFileName(std::string_view name);
    // The path of a file in the folder, or std::nullopt for a refused name.
    static std::optional<std::filesystem::path> resolve(std::string_view fileName);

    static bool exists(std::string_view fileName);
    // Removes a file (never a folder); a missing file is Missing, not an error.
    static DeleteResult deleteFile(std::string_view fileName);

    // The system's temporary area, and a fresh private folder made inside it ("PREFIX-XXXXXX").
    static std::filesystem::path temporaryDirectory();
    static std::optional<std::filesystem::path> createTemporaryDirectory(
        std::string_view prefix = "easelry");
    // Deletes this user's folders "PREFIX-XXXXXX" in the temporary area, with what they hold,
    // once they are older than minimumAge: a run killed before it cleaned up left them. Never a
    // link, nor another user's folder. Returns how many went.
    static int removeStaleTemporaryDirectories(
        std::string_view prefix, std::chrono::seconds minimumAge = std::chrono::seconds(60));

    // Creates a folder and its parents with mode 0700; true when it exists afterwards.
    static bool ensureFolder(const std::filesystem::path& folder);
};

}  // namespace platform
