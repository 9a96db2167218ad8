#pragma once

#include <string>

namespace demo {

// A password as the server keeps it: a random salt and a slow salted hash, never the text.
class PasswordHash {
public:
    PasswordHash() = default;
    static PasswordHash make(const std::string& password);

    bool matches(const std::string& password) const;
    bool isEmpty() const { return hash_.empty(); }

private:
    static std::string derive(const std::string& password, const std::string& salt);

    std::string salt_;
    std::string hash_;
};

}  // namespace demo
