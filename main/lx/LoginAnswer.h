#pragma once

#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

// The answer of an accepted log-in or registration.
struct LoginAnswer {
    // What the answer says about the avatar: nothing, clear it, or load a picture.
    enum class Avatar { Untouched, Cleared, Picture };

    std::string token;
    // The analytics user id, when the user has one.
    std::optional<std::string> userId;
    std::string name;
    Avatar avatar = Avatar::Untouched;
    std::string avatarSrc;
    bool buyerQuestionsAnswered = false;
    bool didAnswer = false;

    // None unless the body holds a non-empty `token` and a `user` object.
    static std::optional<LoginAnswer> parse(const platform::JsonValue& body);
};
