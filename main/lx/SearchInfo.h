#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"

// Stand-in of the search information page: keeps the URL and records its calls.
class SearchInfo : public StandInPage {
public:
    SearchInfo();

    void build(const std::string& url);
    const std::string& url() const { return url_; }

private:
    std::string url_;
};
