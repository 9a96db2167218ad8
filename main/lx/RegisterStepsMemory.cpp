#include "main/lx/IndexLX.h"
#include "main/lx/RegisterSteps.h"
#include "platform/device/Application.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/LocalStore.h"

// The remembered log-in: the e-mail in the local store of the installed version, the password
// in the secure credential store under the same name, and never in a plain file.

using platform::JsonValue;

std::string RegisterSteps::storeName() {
    return platform::Url::replaceFirst(IndexLX::SH_OBJECT_NAME, "[version]",
                                       platform::Services::application()->installedVersion());
}

RegisterSteps::LoginDetails RegisterSteps::detectLoginDetails(
    const std::optional<std::string>& email, const std::optional<std::string>& password) {
    const std::string name = storeName();
    std::shared_ptr<platform::LocalStore> store = platform::LocalStore::open(name);
    std::shared_ptr<platform::CredentialStore> secrets = platform::Services::credentials();
    const bool secure = secrets && secrets->isSupported() && secrets->keepsSecrets();
    if (email || password) {
        if (!email || !password || email->empty() || password->empty()) return {};
        // A password that could not be written must not stay behind for the new e-mail: the
        // entry goes, and when even that fails the e-mail goes instead, so that the next start
        // never fills one user's e-mail with another's password.
        bool emailMayStay = true;
        if (secure && !secrets->set(name, *password)) emailMayStay = secrets->remove(name);
        if (store) {
            if (emailMayStay) {
                store->set(AUTO_USER, JsonValue(*email));
            } else {
                store->remove(AUTO_USER);
            }
            store->flush();
        }
        return {};
    }
    if (!store) return {};
    if (auto legacy = store->get(AUTO_PASSWORD)) {
        // The older plain copy moves into the secure store, and goes from the file either way.
        if (secure && legacy->isString() && !legacy->asString().empty())
            secrets->set(name, legacy->asString());
        store->remove(AUTO_PASSWORD);
        store->flush();
    }
    if (store->empty()) return {};
    LoginDetails details;
    details.name = store->get(AUTO_USER).value_or(JsonValue()).asString();
    if (secure) details.passcode = secrets->get(name).value_or("");
    return details;
}
