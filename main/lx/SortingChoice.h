#pragma once

#include <memory>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/display/Container.h"

// One choice of a search filter category: what is sent (`id`), what is shown and logged
// (`label`), the catalogue element it came from and whether the user ticked it. `pt_mc` is its
// row while the category's list is open.
struct SortingChoice {
    platform::JsonValue id;
    platform::JsonValue data;
    bool selected = false;
    std::string label;
    std::shared_ptr<platform::Container> pt_mc;

    // A string element is its own id and label; an object gives `id` and `title`.
    static SortingChoice fromElement(const platform::JsonValue& element);
};
