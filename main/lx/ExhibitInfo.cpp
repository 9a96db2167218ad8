#include "main/lx/ExhibitInfo.h"

ExhibitInfo::ExhibitInfo() : StandInPage("Exhibit") {}

void ExhibitInfo::build(const std::string& url) {
    record("build", {url});
    url_ = url;
}

void ExhibitInfo::setLikePathes(const std::string& like, const std::string& unlike) {
    record("setLikePathes", {like, unlike});
    like_ = like;
    unlike_ = unlike;
}

void ExhibitInfo::setAddMapPathes(const std::string& add, const std::string& remove) {
    record("setAddMapPathes", {add, remove});
    addMap_ = add;
    removeMap_ = remove;
}
