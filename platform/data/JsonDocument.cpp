/*
 * Keeps a JSON tree in flat arrays, where a container names a run of consecutive nodes and nodes
 * refer to text by offset. Parsing fills a run and then calls finishObject, which settles repeated
 * names and sorts large objects, so that find can halve its way to a member. Building goes through
 * copyIn, grow and remove, and the last two drop an object's index and turn `spare` into a count
 * of free slots. Positions are used instead of pointers because the arrays may move as they grow.
 */
#include "platform/data/JsonDocument.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

bool container(const JsonNode& node) {
    return node.type == JsonType::Array || node.type == JsonType::Object;
}

}  // namespace

// The offset is taken before the append and stays right when the buffer moves, whereas a view from
// textOf may dangle after this call.
JsonNode::Span JsonDocument::addText(std::string_view value) {
    JsonNode::Span span{static_cast<std::uint32_t>(text.size()),
                        static_cast<std::uint32_t>(value.size())};
    text.append(value);
    return span;
}

// Returns a position in `nodes`, not the member's rank in its object.
std::optional<std::uint32_t> JsonDocument::find(std::uint32_t object, std::string_view name) const {
    const JsonNode& node = nodes[object];
    const std::uint32_t first = node.children.offset;
    const std::uint32_t count = node.children.length;
    // The index run holds ranks relative to the object's first node: with members from node 40 on,
    // an entry of 3 means node 43.
    if (node.indexed) {
        const auto begin = index.begin() + node.spare;
        const auto end = begin + count;
        auto it = std::lower_bound(begin, end, name, [&](std::uint32_t at, std::string_view key) {
            return nameOf(nodes[first + at]) < key;
        });
        if (it == end || nameOf(nodes[first + *it]) != name) return std::nullopt;
        return first + *it;
    }
    for (std::uint32_t at = first; at < first + count; ++at)
        if (nameOf(nodes[at]) == name) return at;
    return std::nullopt;
}

// Compares pairs without allocating; finishObject calls it for 16 members at most, which is 120
// comparisons.
bool JsonDocument::hasRepeatedNames(std::uint32_t first, std::uint32_t count) const {
    for (std::uint32_t i = first + 1; i < first + count; ++i)
        for (std::uint32_t j = first; j < i; ++j)
            if (nameOf(nodes[i]) == nameOf(nodes[j])) return true;
    return false;
}

// Packs the run in place: a:1, b:2, a:3 becomes a:3, b:2 with length 2. The write position never
// passes the read position, and the map's keys view the text buffer, which is left alone here.
// Nodes past the new length stay in the array unused.
void JsonDocument::mergeRepeatedNames(JsonNode& object) {
    const std::uint32_t first = object.children.offset;
    std::unordered_map<std::string_view, std::uint32_t> kept;
    std::uint32_t count = 0;
    for (std::uint32_t i = first; i < first + object.children.length; ++i) {
        JsonNode member = nodes[i];
        auto [place, added] = kept.emplace(nameOf(member), first + count);
        if (added)
            nodes[first + count++] = member;
        else
            nodes[place->second] = member;
    }
    object.children.length = count;
}

// Appends a run of ranks to the end of the shared index and sorts just that run. A later change in
// the members' number or order would make it stale.
void JsonDocument::buildIndex(JsonNode& object) {
    const std::uint32_t first = object.children.offset;
    const auto start = static_cast<std::uint32_t>(index.size());
    for (std::uint32_t i = 0; i < object.children.length; ++i)
        index.push_back(i);
    std::sort(index.begin() + start, index.end(), [&](std::uint32_t a, std::uint32_t b) {
        return nameOf(nodes[first + a]) < nameOf(nodes[first + b]);
    });
    object.indexed = true;
    object.spare = start;
}

void JsonDocument::finishObject(JsonNode& object) {
    const std::uint32_t first = object.children.offset;
    if (object.children.length <= kIndexedFrom) {
        if (hasRepeatedNames(first, object.children.length)) mergeRepeatedNames(object);
    } else {
        // Sorting brings equal names next to each other, so one pass over neighbours finds a
        // repeat. The new run is the last in the index, which lets index.end() serve as its end
        // and resize drop it before the rebuild.
        buildIndex(object);
        bool repeated = false;
        const auto start = index.begin() + object.spare;
        for (auto it = start + 1; it < index.end() && !repeated; ++it)
            repeated = nameOf(nodes[first + *it]) == nameOf(nodes[first + *(it - 1)]);
        if (repeated) {
            index.resize(object.spare);
            mergeRepeatedNames(object);
            buildIndex(object);
        }
    }
}

// Copies depth first and returns the node without a name. The index is not carried over, so a
// copied object is searched in order whatever its size.
JsonNode JsonDocument::copyIn(const JsonDocument& source, std::uint32_t at) {
    JsonNode node = source.nodes[at];
    node.name = {};
    node.indexed = false;
    node.spare = 0;
    if (node.type == JsonType::String) {
        node.text = addText(source.textOf(node.text));
    } else if (container(node)) {
        const std::uint32_t from = node.children.offset;
        const std::uint32_t count = node.children.length;
        const auto first = static_cast<std::uint32_t>(nodes.size());
        // The whole run is set aside before the recursion, so nested runs land behind it and the
        // elements stay consecutive.
        nodes.resize(first + count);
        for (std::uint32_t i = 0; i < count; ++i) {
            JsonNode element = copyIn(source, from + i);
            if (node.type == JsonType::Object)
                element.name = addText(source.nameOf(source.nodes[from + i]));
            nodes[first + i] = element;
        }
        node.children = {first, count};
    }
    return node;
}

// Works on a copy of the container's node, since resizing may move the array. Five elements with
// no room left get a capacity of 10, so the result has length 6 and spare 4.
std::uint32_t JsonDocument::grow(std::uint32_t at) {
    JsonNode node = nodes[at];
    std::uint32_t first = node.children.offset;
    const std::uint32_t count = node.children.length;
    // In an indexed object `spare` is the start of its index run and says nothing about free
    // slots.
    std::uint32_t free = node.indexed ? 0 : node.spare;
    if (free == 0) {
        // Room for as many again, so that building a container element by element stays linear.
        const std::uint32_t capacity = std::max<std::uint32_t>(4, count * 2);
        const auto end = static_cast<std::uint32_t>(nodes.size());
        // A run at the very end of the array is extended where it is; another is moved to the end
        // and its old nodes are abandoned. The elements' own children need no change, as their
        // offsets count from the start of the array.
        if (count > 0 && first + count == end) {
            nodes.resize(first + capacity);
        } else {
            nodes.resize(end + capacity);
            std::copy_n(nodes.begin() + first, count, nodes.begin() + end);
            first = end;
        }
        free = capacity - count;
    }
    node.children = {first, count + 1};
    node.indexed = false;
    node.spare = free - 1;
    nodes[at] = node;
    return first + count;
}

// `member` is a position in `nodes`, as find returns it. Later elements move down by one, which
// keeps their order, and the slot left at the end of the run becomes free for grow.
void JsonDocument::remove(std::uint32_t at, std::uint32_t member) {
    JsonNode node = nodes[at];
    const std::uint32_t end = node.children.offset + node.children.length;
    std::copy(nodes.begin() + member + 1, nodes.begin() + end, nodes.begin() + member);
    node.spare = (node.indexed ? 0 : node.spare) + 1;
    node.indexed = false;
    --node.children.length;
    nodes[at] = node;
}

}  // namespace platform
