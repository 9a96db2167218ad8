/*
 * Joins package-relative paths to one root directory and reads the files there whole into memory.
 * readText passes its path through resolve first, so a refused path never reaches the disk. The
 * root begins as the source tree and setRoot replaces it for later calls. The one shared instance
 * holds no lock, so the root has to be set before other threads read.
 */
#include "platform/data/AppPackage.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace {

// The build names the tree's root; else this file's path does (it sits at platform/data/), when
// the compiler was given it absolute.
std::filesystem::path sourceTreeRoot() {
#ifdef EASELRY_PACKAGE_ROOT
    return EASELRY_PACKAGE_ROOT;
#endif
    std::filesystem::path here(__FILE__);
    if (!here.is_absolute()) return std::filesystem::current_path();
    return here.parent_path().parent_path().parent_path();
}

}  // namespace

AppPackage& AppPackage::instance() {
    static AppPackage package;
    return package;
}

AppPackage::AppPackage() : root_(sourceTreeRoot()) {}

void AppPackage::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
}

std::optional<std::filesystem::path> AppPackage::resolve(std::string_view relativePath) const {
    // An empty path would name the root itself, and a NUL would cut the path short once it reaches
    // the system.
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::filesystem::path path{std::string(relativePath)};
    // Joining with `/` discards root_ when the right side is absolute or names another drive.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return std::nullopt;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return root_ / path;
}

std::optional<std::string> AppPackage::readText(std::string_view relativePath,
                                                std::string* error) const {
    auto path = resolve(relativePath);
    if (!path) {
        if (error) *error = "refused path: not relative to the package";
        return std::nullopt;
    }
    std::error_code code;
    // The overload with an error code reports failure without throwing; a directory is turned down
    // here too.
    if (!std::filesystem::is_regular_file(*path, code)) {
        if (error) *error = "no such file in the package";
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        if (error) *error = "the file could not be opened";
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "the file could not be read";
        return std::nullopt;
    }
    return content;
}

}  // namespace platform
