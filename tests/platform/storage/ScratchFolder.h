#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/AppStorage.h"

// A fresh folder per test that stands in for the app-storage folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "storage-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        platform::AppStorage::setDirectoryOverride(path_ / "app");
    }
    ~ScratchFolder() {
        platform::AppStorage::setDirectoryOverride(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder that holds the app-storage folder: "outside" for escape tests.
    const std::filesystem::path& root() const { return path_; }
    std::filesystem::path app() const { return path_ / "app"; }

private:
    std::filesystem::path path_;
};
