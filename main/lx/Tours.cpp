#include "main/lx/Tours.h"

Tours::Tours() : StandInPage("Tours") {}

void Tours::build(const std::string& server, const platform::XmlNode& section) {
    record("build", {server, describe(section)});
}
