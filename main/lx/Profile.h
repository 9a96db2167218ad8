#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the profile screen: builds once until reset and records its calls.
class Profile : public StandInPage {
public:
    Profile();

    void build(const platform::XmlNode& section, const std::string& type);
    void reset();
    bool isBuilt() const { return built_; }

private:
    bool built_ = false;
};
