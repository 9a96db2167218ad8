#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the tour pager: keeps the server text and records its calls.
class Tours : public StandInPage {
public:
    Tours();

    void build(const std::string& server, const platform::XmlNode& section);
};
