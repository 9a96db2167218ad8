/*
 * Checks a JSON body against required key paths. Each path is split at its dots, then followed
 * from the body inwards by a function that calls itself for the next part, and what doesn't hold
 * is added to one shared list of problems.
 */
#include "tests/demo/KeyPaths.h"

#include <sstream>

namespace demo::testing {

namespace {

// "data.image.src" gives three parts. An empty path gives none and so holds for any body.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '.'))
        parts.push_back(part);
    return parts;
}

// Checks parts[index..] against value; appends a reason to problems when they do not hold.
void check(const Json& value, const std::vector<std::string>& parts, std::size_t index,
           const std::string& where, std::vector<std::string>& problems) {
    if (index == parts.size()) return;
    std::string part = parts[index];
    std::string name = part.substr(0, part.find('['));
    std::string here = where.empty() ? name : where + "." + name;
    // The order matters: indexing a const object by a key it lacks is undefined, so contains() has
    // to come first.
    if (!value.is_object() || !value.contains(name) || value[name].is_null()) {
        problems.push_back(here + " is missing");
        return;
    }
    const Json& member = value[name];
    if (part.size() == name.size()) {
        check(member, parts, index + 1, here, problems);
        return;
    }
    if (!member.is_array()) {
        problems.push_back(here + " is not a list");
        return;
    }
    // For "results[0]" the name has 7 of 10 characters, so this takes 1 character from position 8,
    // "0". For "data[]" nothing is left.
    std::string inside = part.substr(name.size() + 1, part.size() - name.size() - 2);
    if (inside.empty()) {
        if (member.empty()) problems.push_back(here + " is an empty list");
        for (std::size_t i = 0; i < member.size(); ++i)
            check(member[i], parts, index + 1, here + "[" + std::to_string(i) + "]", problems);
        return;
    }
    // The text in the brackets has to be a number, since std::stoul throws otherwise.
    std::size_t position = std::stoul(inside);
    if (position >= member.size()) {
        problems.push_back(here + "[" + inside + "] is missing");
        return;
    }
    if (member[position].is_null()) {
        problems.push_back(here + "[" + inside + "] is null");
        return;
    }
    check(member[position], parts, index + 1, here + "[" + inside + "]", problems);
}

}  // namespace

std::vector<std::string> KeyPaths::missing(const Json& body,
                                           const std::vector<std::string>& paths) {
    std::vector<std::string> problems;
    for (const std::string& path : paths)
        check(body, split(path), 0, "", problems);
    return problems;
}

}  // namespace demo::testing
