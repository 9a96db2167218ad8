/*
 * Reads, stores and removes text secrets in the user's keyring with blocking libsecret calls. Each
 * call passes the same schema and the entry name as its one attribute, so what set() stores is
 * what get() and remove() find. Failures go through warnAbout(), and the caller sees only an empty
 * result or false.
 */
#include "platform/storage/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

namespace {

const SecretSchema* schema() {
    static const SecretSchema value = {
        "org.easelry.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &value;
}

// Names the entry and the service's reason, never the secret.
void warnAbout(const char* action, const std::string& name, GError* error) {
    Log::warning(std::string("keyring: could not ") + action + " the entry \"" + name +
                 "\": " + (error ? error->message : "unknown error"));
    // Takes over the error, so the caller must not touch it afterwards; null is accepted because
    // set() can refuse without one.
    if (error) g_error_free(error);
}

}  // namespace

std::optional<std::string> SecretServiceCredentialStore::get(const std::string& name) {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
        warnAbout("read", name, error);
        return std::nullopt;
    }
    // No error and no secret means there is no such entry, which is not worth a log line.
    if (!secret) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);  // wipes the copy libsecret handed out
    return value;
}

bool SecretServiceCredentialStore::set(const std::string& name, const std::string& secret) {
    // libsecret takes C strings: a secret with a NUL byte would be stored cut short.
    if (secret.find('\0') != std::string::npos || name.find('\0') != std::string::npos) {
        warnAbout("store", name, nullptr);
        return false;
    }
    GError* error = nullptr;
    std::string label = "Easelry: " + name;
    gboolean stored =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   secret.c_str(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error || !stored) {
        warnAbout("store", name, error);
        return false;
    }
    return true;
}

bool SecretServiceCredentialStore::remove(const std::string& name) {
    GError* error = nullptr;
    // The call's own result only tells whether something was removed, so it is ignored: removing a
    // missing entry counts as success.
    secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error) {
        warnAbout("remove", name, error);
        return false;
    }
    return true;
}

}  // namespace platform
