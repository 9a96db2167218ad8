/*
 * Turns a password into a random salt and a derived hash, and checks a later attempt by deriving
 * again with the stored salt. Both paths run through the same derivation, which repeats a keyed
 * digest thousands of times so that each guess costs as much as a real check.
 */
#include "demo/src/PasswordHash.h"

#include <glib.h>

#include <cstdint>

#include "demo/src/RandomText.h"

namespace demo {

namespace {

// PBKDF2 with HMAC-SHA-256, one 32-byte block.
constexpr int kIterations = 20000;
constexpr gsize kDigestSize = 32;

void hmac(const std::string& key, const guint8* data, gsize size, guint8* out) {
    GHmac* mac =
        g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size());
    g_hmac_update(mac, data, static_cast<gssize>(size));
    gsize length = kDigestSize;
    g_hmac_get_digest(mac, out, &length);
    g_hmac_unref(mac);
}

}  // namespace

PasswordHash PasswordHash::make(const std::string& password) {
    PasswordHash result;
    result.salt_ = RandomText::bytes(16);
    result.hash_ = derive(password, result.salt_);
    return result;
}

bool PasswordHash::matches(const std::string& password) const {
    // A default-constructed value holds no hash and so matches no password, not even an empty one.
    if (hash_.empty()) return false;
    std::string candidate = derive(password, salt_);
    // Compare every byte so the time taken says nothing about where they differ.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < hash_.size(); ++i)
        difference |= static_cast<unsigned char>(hash_[i] ^ candidate[i]);
    return difference == 0;
}

std::string PasswordHash::derive(const std::string& password, const std::string& salt) {
    std::string first = salt + std::string("\0\0\0\1", 4);
    guint8 block[kDigestSize];
    guint8 result[kDigestSize];
    hmac(password, reinterpret_cast<const guint8*>(first.data()), first.size(), block);
    std::copy(block, block + kDigestSize, result);
    for (int round = 1; round < kIterations; ++round) {
        // Input and output may share the buffer because hmac feeds all the data in before it
        // writes the digest. Each round depends on the one before, so they cannot run in parallel.
        hmac(password, block, kDigestSize, block);
        for (gsize i = 0; i < kDigestSize; ++i)
            result[i] ^= block[i];
    }
    return std::string(reinterpret_cast<const char*>(result), kDigestSize);
}

}  // namespace demo
