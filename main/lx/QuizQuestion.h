#pragma once

#include <string>
#include <vector>

#include "platform/data/JsonValue.h"

// One question of the taste questionnaire or of the buyer questions, as the server sends it.
struct QuizQuestion {
    struct Answer {
        int id = 0;
        // Simple HTML.
        std::string title;
        // A picture URL, or empty for a text answer.
        std::string image;
        platform::JsonValue record;
    };

    int id = 0;
    std::string title;
    bool multiple = false;
    std::vector<Answer> answers;

    // Missing fields read as empty; a non-object answer is skipped.
    static QuizQuestion fromJson(const platform::JsonValue& record);
    // The questionnaire shows pictures when the first answer has one; later answers do not count.
    bool hasPictures() const { return !answers.empty() && !answers.front().image.empty(); }
};
