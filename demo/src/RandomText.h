#pragma once

#include <string>

namespace demo {

// Unpredictable text from the system's entropy source, for tokens and salts.
class RandomText {
public:
    static std::string bytes(std::size_t count);
    // "tok-" and 24 characters of [a-z0-9]: safe in paths and queries as they stand.
    static std::string loginToken();
};

}  // namespace demo
