#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the account screen (login, registration, password recovery): keeps its section,
// clears the login state when built for a log-out, checks versions against the accepted ones, and
// records its calls.
class RegisterSteps : public StandInPage {
public:
    RegisterSteps();

    void build(const platform::XmlNode& section, bool logOut = false);
    // Back to the login phase with empty fields.
    void reset();
    // True for the version the app speaks or an accepted older one; otherwise reports
    // "version-error" and answers false.
    bool checkVersion(const std::string& version);

    const platform::XmlNode& section() const { return section_; }

private:
    platform::XmlNode section_;
};
