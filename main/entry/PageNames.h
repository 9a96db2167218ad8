#pragma once

#include <optional>
#include <string>

// The pages by the names a journey uses: "home", "galleries", "gallery-info", ... (the page
// registry's names in lower case, words joined by "-"), or the page's number.
std::optional<int> pageNumber(const std::string& nameOrNumber);
// The name of a page number, or the number itself when it has none.
std::string pageName(int page);
