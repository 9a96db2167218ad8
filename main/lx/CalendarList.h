#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the art calendar list: keeps the configuration it was built with and records its
// calls.
class CalendarList : public StandInPage {
public:
    CalendarList();

    void build(const platform::XmlNode& configuration, const std::string& type);
    void reset() { record("reset"); }
    const platform::XmlNode& configuration() const { return configuration_; }

private:
    platform::XmlNode configuration_;
};
