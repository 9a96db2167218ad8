/*
 * Holds answers first in, first out behind one mutex, so calls from several threads take turns;
 * popping an empty queue gives nullopt at once.
 */
#include "demo/src/SearchQueue.h"

namespace demo {

void SearchQueue::push(Json answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

std::optional<Json> SearchQueue::pop() {
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return std::nullopt;
    Json answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void SearchQueue::clear() {
    std::lock_guard lock(mutex_);
    answers_.clear();
}

}  // namespace demo
