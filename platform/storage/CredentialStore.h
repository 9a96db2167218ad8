#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Secrets by entry name: the remembered log-in password, the first-launch mark. Backends never
// log, show or echo a secret; their diagnostics name the entry at most.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual bool isSupported() const { return true; }
    // False for a store whose only protection is a file's mode: a password does not go there.
    virtual bool keepsSecrets() const { return true; }
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // Replaces the entry; false when it could not be stored.
    virtual bool set(const std::string& name, const std::string& secret) = 0;
    // True when the entry is gone afterwards (also when there was none).
    virtual bool remove(const std::string& name) = 0;

    // The desktop's store: the Secret Service when one answers on the session bus within the
    // time-out, otherwise a private file in the app-storage folder.
    static std::unique_ptr<CredentialStore> openDesktop(
        std::chrono::milliseconds probeTimeout = std::chrono::milliseconds(500));
};

}  // namespace platform
