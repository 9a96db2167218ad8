#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"

// Stand-in of the artist page: keeps the URL it shows and records its calls.
class ArtistInfo : public StandInPage {
public:
    ArtistInfo();

    void build(const std::string& url);
    const std::string& url() const { return url_; }

private:
    std::string url_;
};
