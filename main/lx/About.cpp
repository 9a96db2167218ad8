#include "main/lx/About.h"

About::About() : StandInPage("About") {}

void About::build(const platform::XmlNode& section) {
    record("build", {describe(section)});
}
