#pragma once

#include <optional>
#include <vector>

#include "demo/src/Answer.h"
#include "demo/src/Json.h"
#include "demo/src/RequestContext.h"

namespace demo {

// Pages of lists: "[page]" counts from 1, a page past the end is empty (which ends the app's
// paging), and a request without a page reads page 1.
class Paging {
public:
    static constexpr int kPerPage = 10;

    // None for a page that is not a whole number from 1.
    static std::optional<int> pageOf(const RequestContext& request);
    static bool isFirstPage(const RequestContext& request);
    static Answer invalidPage();

    static Json slice(const std::vector<Json>& items, int page, int perPage = kPerPage);
    // {"data":[…],"meta":{page, per_page, total, last_page, and areas when given}}.
    static Answer list(const std::vector<Json>& items, int page, Json areas = nullptr,
                       int perPage = kPerPage);

    // The appended "area=<id>&": none or empty means every area; text that is not an area id
    // matches nothing.
    static bool inArea(const RequestContext& request, int area);
};

}  // namespace demo
