/*
 * Reads the page and area variables of a request and cuts finished lists into pages. A handler
 * calls pageOf first, answers invalidPage if that is empty, and otherwise passes the number to
 * list or slice, which do not check it again.
 */
#include "demo/src/Paging.h"

#include <charconv>

namespace demo {

namespace {

std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A positive number too big to read is still a whole number, so it becomes a huge page, which
    // is empty, and not an error.
    if (fault == std::errc::result_out_of_range && !text.empty() && text[0] != '-')
        return 1LL << 40;  // far past any last page
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> Paging::pageOf(const RequestContext& request) {
    auto text = request.variable("page");
    if (!text) return 1;
    auto value = wholeNumber(*text);
    if (!value || *value < 1) return std::nullopt;
    // The cap of 2^30 keeps the value within an int.
    return static_cast<int>(std::min<long long>(*value, 1 << 30));
}

bool Paging::isFirstPage(const RequestContext& request) {
    auto page = pageOf(request);
    return page && *page == 1;
}

Answer Paging::invalidPage() {
    return Answer::error(422, "The given data was invalid.",
                         Json{{"page", Json::array({"The page must be a whole number from 1."})}});
}

Json Paging::slice(const std::vector<Json>& items, int page, int perPage) {
    Json out = Json::array();
    // Widened before multiplying, since a capped page times 10 overflows an int. Page 3 of 10
    // starts at index 20.
    long long first = static_cast<long long>(page - 1) * perPage;
    for (long long i = first; i < first + perPage && i < static_cast<long long>(items.size()); ++i)
        out.push_back(items[static_cast<std::size_t>(i)]);
    return out;
}

Answer Paging::list(const std::vector<Json>& items, int page, Json areas, int perPage) {
    int total = static_cast<int>(items.size());
    // last_page rounds up: 21 items give (21 + 9) / 10 = 3, and an empty list still has page 1.
    Json meta{{"page", page},
              {"per_page", perPage},
              {"total", total},
              {"last_page", std::max(1, (total + perPage - 1) / perPage)}};
    if (!areas.is_null()) meta["areas"] = std::move(areas);
    return Answer::json(Json{{"data", slice(items, page, perPage)}, {"meta", meta}});
}

bool Paging::inArea(const RequestContext& request, int area) {
    auto text = request.variable("area");
    if (!text || text->empty()) return true;
    auto value = wholeNumber(*text);
    return value && *value == area;
}

}  // namespace demo
