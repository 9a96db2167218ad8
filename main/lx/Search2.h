#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the search page: builds once per run and records its calls.
class Search2 : public StandInPage {
public:
    Search2();

    void build(const platform::XmlNode& configuration, const std::string& type);
};
