#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"

// Stand-in of the galleries-near pop-up, numbered and laid out with the pages but never slid to:
// keeps its URL and records its calls.
class GalleriesNearWin : public StandInPage {
public:
    GalleriesNearWin();

    void build(const std::string& url);
    const std::string& url() const { return url_; }

private:
    std::string url_;
};
