/*
 * Turns text into a test name in one pass, holding back each separator until another kept
 * character follows.
 */
#include "tests/support/CaseName.h"

namespace testsupport {

std::string testName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (char c : text) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            // Leading and trailing separators thus vanish: " a--b!" gives "a_b".
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "Empty" : name;
}

}  // namespace testsupport
