/*
 * Walks a slash-separated path from a display object down to a descendant, at each step asking a
 * clip's timeline first and then a container's children.
 */
#include "platform/design/DesignChild.h"

#include <string>

#include "platform/display/Clip.h"
#include "platform/display/Container.h"

namespace platform {

namespace {

std::shared_ptr<DisplayObject> directChild(const DisplayObject& parent, const std::string& name) {
    if (const auto* clip = dynamic_cast<const Clip*>(&parent)) {
        if (auto found = clip->timelineChild(name)) return found;
    }
    if (const auto* container = dynamic_cast<const Container*>(&parent)) {
        return container->childByName(name);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<DisplayObject> findChild(const DisplayObject& parent, std::string_view path) {
    const DisplayObject* at = &parent;
    std::shared_ptr<DisplayObject> found;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        std::string name(path.substr(start, end - start));
        // An empty step fails the whole lookup, so "", "/a", "a//b" and "a/" all give null. For
        // "a/" start becomes 2, equal to the size, and the loop runs once more to meet the empty
        // name.
        if (name.empty()) return nullptr;
        found = directChild(*at, name);
        if (!found) return nullptr;
        at = found.get();
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return found;
}

}  // namespace platform
