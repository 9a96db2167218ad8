/*
 * Takes a booking for a tour by POST and stores it in the account of the logged-in user. The route
 * hands the id from the path to requestTour, which settles the tour and the login first, then
 * checks the form fields and answers 422 if one fails. The booking is appended through withAccount
 * only after these checks, so a refused one changes nothing.
 */
#include "demo/src/TourRoutes.h"

#include <algorithm>
#include <cctype>

#include "demo/src/Numbers.h"

namespace demo {

namespace {

// Counts the digits alone, so "+49 (30) 123-456" has 10 and passes. An empty text has none and
// fails, which makes the phone a required field.
bool isPhoneNumber(const std::string& text) {
    int digits = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (std::string(" +-()./").find(c) == std::string::npos)
            return false;
    }
    return digits >= 6 && digits <= 15;
}

// "YYYY-MM-DD", or with " hh:mm:ss" when the app had no date picker.
bool isBookingTime(const std::string& text) {
    if (text.size() == 10) return CalendarDate::parse(text).has_value();
    // Fixes the separators before the substr calls: in "2030-05-01 09:30:00" the hours start at
    // 11, the minutes at 14 and the seconds at 17.
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    auto hours = Numbers::parseInt(text.substr(11, 2)),
         minutes = Numbers::parseInt(text.substr(14, 2)),
         seconds = Numbers::parseInt(text.substr(17, 2));
    return CalendarDate::parse(text) && hours && minutes && seconds && *hours < 24 &&
           *minutes < 60 && *seconds < 60;
}

Answer requestTour(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const Tour* tour = id ? services.catalogue->tour(*id) : nullptr;
    if (!tour) return Answer::notFound("No such tour.");
    if (request.isGuest()) return Answer::loginNeeded();

    std::string name = request.variableOr("name", "");
    std::string phone = request.variableOr("phone", "");
    std::string date = request.variableOr("date", "");
    std::string note = request.variableOr("note", "");
    auto party = Numbers::parseInt(request.variableOr("party", ""));
    Json errors = Json::object();
    if (name.find_first_not_of(' ') == std::string::npos)
        errors["name"] = Json::array({"The name is required."});
    if (!isPhoneNumber(phone)) errors["phone"] = Json::array({"The phone is invalid."});
    // The past check dereferences the parsed date, so it may run only after isBookingTime has
    // accepted the text. Today itself is allowed.
    if (!isBookingTime(date))
        errors["date"] = Json::array({"The date is invalid."});
    else if (*CalendarDate::parse(date) < services.catalogue->today())
        errors["date"] = Json::array({"The date is in the past."});
    // The message spells out the limit, so it has to change together with kLargestParty.
    if (!party || *party < 1 || *party > TourRoutes::kLargestParty)
        errors["party"] = Json::array({"The party is from 1 to 20 people."});
    if (Numbers::characterCount(note) > 255)
        errors["note"] = Json::array({"The note may not be greater than 255 characters."});
    if (!errors.empty()) return Answer::error(422, "Invalid request", errors);

    return withAccount(services, request, [&](Account& account, UserTable&) {
        account.tourRequests.push_back({tour->id, name, phone, date, *party, note});
        return Answer::ok();
    });
}

}  // namespace

void TourRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Post, "/tours/(-?\\d+)/request", "tours/request",
               bind(services, requestTour));
}

}  // namespace demo
