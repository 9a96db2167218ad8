/*
 * Turns a server's JSON answer into a plain struct, or into nothing when the token or the user is
 * unusable. Past that check no field can make the parse fail.
 */
#include "main/lx/LoginAnswer.h"

#include <cmath>

using platform::JsonValue;

namespace {

// 1 as a number, a flag or a text.
bool isOne(const JsonValue& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumber()) return value.asNumber() == 1;
    return value.isString() && value.asString() == "1";
}

}  // namespace

std::optional<LoginAnswer> LoginAnswer::parse(const JsonValue& body) {
    const JsonValue token = body["token"];
    const JsonValue user = body["user"];
    if (!token.isString() || token.asString().empty() || !user.isObject()) return std::nullopt;
    LoginAnswer answer;
    answer.token = token.asString();
    const JsonValue id = user["id"];
    if (id.isNumber()) {
        const double number = id.asNumber();
        // A whole number is written without decimals, 42.0 as "42"; a fraction such as 42.5 keeps
        // its JSON text.
        answer.userId = number == std::trunc(number) ? std::to_string(id.asInt()) : id.dump();
    } else if (id.isString() && !id.asString().empty()) {
        answer.userId = id.asString();
    }
    answer.name = user["name"].asString();
    // No image object leaves the avatar Untouched, while an object with an empty src means
    // Cleared.
    if (user["image"].isObject()) {
        const std::string src = user["image"]["src"].asString();
        answer.avatar = src.empty() ? Avatar::Cleared : Avatar::Picture;
        answer.avatarSrc = src;
    }
    answer.buyerQuestionsAnswered = isOne(user["buyer_questions_answered"]);
    answer.didAnswer = isOne(user["did_answer"]);
    return answer;
}
