#include "main/lx/Profile.h"

Profile::Profile() : StandInPage("Profile") {}

void Profile::build(const platform::XmlNode& section, const std::string& type) {
    record("build", {describe(section), type});
    built_ = true;
}

void Profile::reset() {
    record("reset");
    built_ = false;
}
