/*
 * Chooses the desktop backend by probing once per call; the caller owns the store returned, which
 * stays the same kind even if the service comes or goes later.
 */
#include "platform/storage/CredentialStore.h"

#include "platform/storage/FileCredentialStore.h"
#include "platform/storage/SecretServiceCredentialStore.h"
#include "platform/storage/SecretServiceProbe.h"

namespace platform {

std::unique_ptr<CredentialStore> CredentialStore::openDesktop(
    std::chrono::milliseconds probeTimeout) {
    if (SecretServiceProbe::isAvailable(probeTimeout))
        return std::make_unique<SecretServiceCredentialStore>();
    return std::make_unique<FileCredentialStore>();
}

}  // namespace platform
