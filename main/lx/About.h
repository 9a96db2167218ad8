#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the about page: records its builds.
class About : public StandInPage {
public:
    About();

    void build(const platform::XmlNode& section);
};
