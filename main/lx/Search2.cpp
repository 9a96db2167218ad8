#include "main/lx/Search2.h"

Search2::Search2() : StandInPage("Search") {}

void Search2::build(const platform::XmlNode& configuration, const std::string& type) {
    record("build", {describe(configuration), type});
}
