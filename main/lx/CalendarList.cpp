#include "main/lx/CalendarList.h"

CalendarList::CalendarList() : StandInPage("Calendar") {}

void CalendarList::build(const platform::XmlNode& configuration, const std::string& type) {
    record("build", {describe(configuration), type});
    configuration_ = configuration;
}
