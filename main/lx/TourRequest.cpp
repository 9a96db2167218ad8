#include "main/lx/TourRequest.h"

TourRequest::TourRequest() : StandInPage("Tour request") {}

void TourRequest::build(int tourId, const std::string& tourName, const std::string& server,
                        const platform::XmlNode& section) {
    record("build", {describe(tourId), tourName, server, describe(section)});
    tourId_ = tourId;
}
