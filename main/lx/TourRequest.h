#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the tour booking form: keeps the tour it was given and records its calls.
class TourRequest : public StandInPage {
public:
    TourRequest();

    void build(int tourId, const std::string& tourName, const std::string& server,
               const platform::XmlNode& section);
    int tourId() const { return tourId_; }

private:
    int tourId_ = -1;
};
