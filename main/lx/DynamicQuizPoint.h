#pragma once

#include <string>

#include "main/lx/QuizPoint.h"

// A question page of the buyer questions: its own text row.
class DynamicQuizPoint : public QuizPoint {
protected:
    std::string getPointClass(bool imagesType) const override {
        return imagesType ? GRID_SYMBOL : "dynamicQuizRadio";
    }
};
