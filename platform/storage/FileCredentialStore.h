#pragma once

#include <filesystem>

#include "platform/storage/CredentialStore.h"

namespace platform {

// The fallback where no Secret Service runs: one JSON file of mode 0600 in the app-storage
// folder, replaced atomically on each change. The file's mode is the only protection, so it is
// created 0600 and tightened back to 0600 if anything widened it.
class FileCredentialStore final : public CredentialStore {
public:
    static constexpr const char* FILE_NAME = "credentials.json";

    // Defaults to FILE_NAME in the app-storage folder.
    explicit FileCredentialStore(std::filesystem::path path = {});

    const std::filesystem::path& path() const { return path_; }
    bool keepsSecrets() const override { return false; }

    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;

private:
    std::filesystem::path path_;
};

}  // namespace platform
