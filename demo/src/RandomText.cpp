/*
 * Draws random numbers from one shared std::random_device, behind a mutex because threads may call
 * at once, and turns them into raw bytes or login tokens.
 */
#include "demo/src/RandomText.h"

#include <mutex>
#include <random>

namespace demo {

namespace {

std::mutex sourceMutex;

unsigned int draw() {
    static std::random_device source;
    std::lock_guard lock(sourceMutex);
    return source();
}

}  // namespace

std::string RandomText::bytes(std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char>(draw() & 0xFF));
    return out;
}

std::string RandomText::loginToken() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string token = "tok-";
    while (token.size() < 28) {
        // Six bits give 0 to 63; taking them modulo 36 would make the first 28 characters twice as
        // likely.
        unsigned int value = draw() & 0x3F;
        if (value < 36) token.push_back(kAlphabet[value]);  // rejection keeps it uniform
    }
    return token;
}

}  // namespace demo
