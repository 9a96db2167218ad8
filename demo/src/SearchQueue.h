#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "demo/src/Json.h"

namespace demo {

// Answers that tests line up for the next image searches, ahead of the picture matching. Each
// entry is the answer body itself, or {"status":N,"body":…} to send another status or a text.
class SearchQueue {
public:
    void push(Json answer);
    std::optional<Json> pop();
    void clear();

private:
    std::mutex mutex_;
    std::deque<Json> answers_;
};

}  // namespace demo
