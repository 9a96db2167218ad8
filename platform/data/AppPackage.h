#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The files shipped with the app (configuration, design), read by paths relative to the
// package root. Paths that are absolute or step upward with ".." are refused, so a path taken
// from a document or an answer cannot reach outside the package.
class AppPackage {
public:
    static AppPackage& instance();

    // The source tree this was built from until a host sets the installed location.
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);

    // Null when the path is refused or the file cannot be read; the reason goes to `error`.
    std::optional<std::string> readText(std::string_view relativePath,
                                        std::string* error = nullptr) const;

    // The package file for a relative path, or null when the path is refused.
    std::optional<std::filesystem::path> resolve(std::string_view relativePath) const;

private:
    AppPackage();

    std::filesystem::path root_;
};

}  // namespace platform
