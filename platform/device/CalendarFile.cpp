#include "platform/device/CalendarFile.h"

#include <libical/ical.h>

#include <cstdlib>

namespace platform {

namespace {

icaltimetype utcTime(std::int64_t epochMs) {
    // Floor toward the earlier second, also for times before 1970.
    std::int64_t seconds = epochMs / 1000;
    if (epochMs % 1000 < 0) --seconds;
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0,
                                         icaltimezone_get_utc_timezone());
}

}  // namespace

std::string CalendarFile::toIcs(const CalendarEntry& entry, std::int64_t stampMs) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(entry.id.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(stampMs)));
    icalcomponent_add_property(event, icalproperty_new_summary(entry.title.c_str()));
    if (!entry.location.empty())
        icalcomponent_add_property(event, icalproperty_new_location(entry.location.c_str()));
    if (!entry.notes.empty())
        icalcomponent_add_property(event, icalproperty_new_description(entry.notes.c_str()));
    if (entry.startMs)
        icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(*entry.startMs)));
    if (entry.endMs && (!entry.startMs || *entry.endMs > *entry.startMs))
        icalcomponent_add_property(event, icalproperty_new_dtend(utcTime(*entry.endMs)));

    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid(PRODUCT_ID));
    icalcomponent_add_component(calendar, event);

    char* text = icalcomponent_as_ical_string_r(calendar);
    std::string ics = text ? text : "";
    std::free(text);
    icalcomponent_free(calendar);
    return ics;
}

}  // namespace platform
