/*
 * Finds, sets and erases members by name. `items` and `names` run side by side in insertion order,
 * while `byName` lists their positions sorted by name, so each edit has to keep the three in step.
 */
#include "platform/data/JsonNode.h"

#include <algorithm>

#include "platform/data/JsonValue.h"

namespace platform {

JsonNode::JsonNode(JsonType kind) : type(kind) {}

// Gives a place in byName, not in items, and byName.size() when no name is at or past the key.
// Names b, a, c give byName 1, 0, 2, so "b" yields 1.
std::size_t JsonNode::lowerBound(std::string_view name) const {
    auto it = std::lower_bound(
        byName.begin(), byName.end(), name,
        [this](std::uint32_t index, std::string_view key) { return names[index] < key; });
    return static_cast<std::size_t>(it - byName.begin());
}

const JsonNode* JsonNode::find(std::string_view name) const {
    std::size_t at = lowerBound(name);
    if (at == byName.size() || names[byName[at]] != name) return nullptr;
    return &items[byName[at]];
}

void JsonNode::setMember(std::string_view name, JsonNode value) {
    std::size_t at = lowerBound(name);
    if (at < byName.size() && names[byName[at]] == name) {
        items[byName[at]] = std::move(value);
        return;
    }
    // The new position is the size of items before the append, so this insertion comes first.
    byName.insert(byName.begin() + static_cast<std::ptrdiff_t>(at),
                  static_cast<std::uint32_t>(items.size()));
    names.emplace_back(name);
    items.push_back(std::move(value));
}

bool JsonNode::eraseMember(std::string_view name) {
    std::size_t at = lowerBound(name);
    if (at == byName.size() || names[byName[at]] != name) return false;
    std::uint32_t index = byName[at];
    items.erase(items.begin() + index);
    names.erase(names.begin() + index);
    byName.erase(byName.begin() + static_cast<std::ptrdiff_t>(at));
    // Positions behind the erased one have moved down: erasing 1 turns 2 into 1.
    for (std::uint32_t& other : byName)
        if (other > index) --other;
    return true;
}

void JsonNode::indexMembers() {
    byName.resize(items.size());
    for (std::uint32_t i = 0; i < byName.size(); ++i)
        byName[i] = i;
    // Stable: of repeated names the first stays in front, and is the one a lookup finds.
    std::stable_sort(byName.begin(), byName.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
}

}  // namespace platform
