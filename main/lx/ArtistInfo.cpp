#include "main/lx/ArtistInfo.h"

ArtistInfo::ArtistInfo() : StandInPage("Artist") {}

void ArtistInfo::build(const std::string& url) {
    record("build", {url});
    url_ = url;
}
