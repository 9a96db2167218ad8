/*
 * Reads a question and its answers from a JSON record, taking ids as numbers or text and the
 * multiple flag as a boolean or a number.
 */
#include "main/lx/QuizQuestion.h"

#include <charconv>

using platform::JsonValue;

namespace {

int idOf(const JsonValue& value) {
    if (value.isNumber()) return static_cast<int>(value.asInt());
    const std::string text = value.asString();
    int id = 0;
    // Parsing stops at the first character that is not part of the number, so "12a" gives 12; text
    // with no leading number leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

}  // namespace

QuizQuestion QuizQuestion::fromJson(const JsonValue& record) {
    QuizQuestion question;
    question.id = idOf(record["id"]);
    question.title = record["title"].asString();
    const JsonValue multiple = record["multiple"];
    question.multiple = multiple.isBool() ? multiple.asBool() : multiple.asInt() != 0;
    for (const JsonValue& answer : record["answers"].elements()) {
        if (!answer.isObject()) continue;
        question.answers.push_back(
            {idOf(answer["id"]), answer["title"].asString(), answer["image"].asString(), answer});
    }
    return question;
}
