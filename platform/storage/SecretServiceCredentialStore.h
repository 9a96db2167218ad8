#pragma once

#include "platform/storage/CredentialStore.h"

namespace platform {

// Entries in the desktop's Secret Service (the user's keyring) through libsecret, one item per
// entry name under the app's own schema.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;
};

}  // namespace platform
