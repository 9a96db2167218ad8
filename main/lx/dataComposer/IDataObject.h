#pragma once

#include <optional>

#include "main/lx/QuizQuestion.h"

namespace dataComposer {

// The payload side of a node: the question it was made with.
class IDataObject {
public:
    virtual ~IDataObject() = default;
    // The record's id; -1 for a node without a record.
    virtual int getQuestionID() const = 0;
    virtual void setAnswerID(int id) = 0;
    virtual int getAnswerID() const = 0;
    virtual const std::optional<QuizQuestion>& getData() const = 0;
};

}  // namespace dataComposer
