#include "main/lx/SearchInfo.h"

SearchInfo::SearchInfo() : StandInPage("Search information") {}

void SearchInfo::build(const std::string& url) {
    record("build", {url});
    url_ = url;
}
