/*
 * Turns a calendar entry into iCalendar text by calling libical through function pointers looked
 * up at run time. toIcs() gets the table of pointers from ical(), whose first call opens the
 * library and whose later calls reuse that outcome. It then fills an event, wraps it in a
 * calendar, prints the calendar to a string and frees the whole tree. When the library or one of
 * the needed functions is missing, there is no table and the result is an empty string.
 */
#include "platform/device/CalendarFile.h"

#include <dlfcn.h>
#include <libical/ical.h>

#include <cstdlib>

namespace platform {

namespace {

// libical is opened on the first calendar entry written: few runs write one, and linking it
// would load it and its Unicode libraries at every start.
struct Ical {
    // decltype only reads the declarations in the libical header, so each pointer has the exact
    // signature without the program needing the symbol at link time.
    decltype(&icalcomponent_new) componentNew;
    decltype(&icalcomponent_add_property) addProperty;
    decltype(&icalcomponent_add_component) addComponent;
    decltype(&icalcomponent_as_ical_string_r) asString;
    decltype(&icalcomponent_free) componentFree;
    decltype(&icalproperty_new_uid) uid;
    decltype(&icalproperty_new_dtstamp) dtstamp;
    decltype(&icalproperty_new_summary) summary;
    decltype(&icalproperty_new_location) location;
    decltype(&icalproperty_new_description) description;
    decltype(&icalproperty_new_dtstart) dtstart;
    decltype(&icalproperty_new_dtend) dtend;
    decltype(&icalproperty_new_version) version;
    decltype(&icalproperty_new_prodid) prodid;
    decltype(&icaltime_from_timet_with_zone) fromTimet;
    decltype(&icaltimezone_get_utc_timezone) utc;
};

// F is deduced from the field passed in, so the cast yields the type declared in Ical. A missing
// symbol returns false, which ends the && chain in openIcal().
template <typename F>
bool find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Ical* openIcal() {
    // Kept open for the rest of the run, as a linked library would be.
    void* library = dlopen("libical.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    // Static, because the caller keeps the returned pointer for the rest of the run.
    static Ical ical;
    bool all = find(library, "icalcomponent_new", ical.componentNew) &&
               find(library, "icalcomponent_add_property", ical.addProperty) &&
               find(library, "icalcomponent_add_component", ical.addComponent) &&
               find(library, "icalcomponent_as_ical_string_r", ical.asString) &&
               find(library, "icalcomponent_free", ical.componentFree) &&
               find(library, "icalproperty_new_uid", ical.uid) &&
               find(library, "icalproperty_new_dtstamp", ical.dtstamp) &&
               find(library, "icalproperty_new_summary", ical.summary) &&
               find(library, "icalproperty_new_location", ical.location) &&
               find(library, "icalproperty_new_description", ical.description) &&
               find(library, "icalproperty_new_dtstart", ical.dtstart) &&
               find(library, "icalproperty_new_dtend", ical.dtend) &&
               find(library, "icalproperty_new_version", ical.version) &&
               find(library, "icalproperty_new_prodid", ical.prodid) &&
               find(library, "icaltime_from_timet_with_zone", ical.fromTimet) &&
               find(library, "icaltimezone_get_utc_timezone", ical.utc);
    // One missing function rejects the whole table, so callers need no null check per pointer.
    return all ? &ical : nullptr;
}

// The static is initialised once, also when threads race for the first call. A null result is kept
// as well: after a failed open, no later call tries again in this run.
const Ical* ical() {
    static const Ical* opened = openIcal();
    return opened;
}

icaltimetype utcTime(const Ical& ical, std::int64_t epochMs) {
    // Floor toward the earlier second, also for times before 1970.
    std::int64_t seconds = epochMs / 1000;
    // Division truncates toward zero: -1500 ms gives -1 with a remainder of -500, and the
    // decrement makes it -2. At -2000 the remainder is 0 and -2 stands.
    if (epochMs % 1000 < 0) --seconds;
    // The 0 asks for a date with a time of day, not a whole-day date.
    return ical.fromTimet(static_cast<time_t>(seconds), 0, ical.utc());
}

}  // namespace

std::string CalendarFile::toIcs(const CalendarEntry& entry, std::int64_t stampMs) {
    const Ical* library = ical();
    if (library == nullptr) return {};
    const Ical& ical = *library;
    icalcomponent* event = ical.componentNew(ICAL_VEVENT_COMPONENT);
    ical.addProperty(event, ical.uid(entry.id.c_str()));
    ical.addProperty(event, ical.dtstamp(utcTime(ical, stampMs)));
    ical.addProperty(event, ical.summary(entry.title.c_str()));
    if (!entry.location.empty()) ical.addProperty(event, ical.location(entry.location.c_str()));
    if (!entry.notes.empty()) ical.addProperty(event, ical.description(entry.notes.c_str()));
    if (entry.startMs) ical.addProperty(event, ical.dtstart(utcTime(ical, *entry.startMs)));
    // The missing start is tested first, so startMs is dereferenced only when it is set.
    if (entry.endMs && (!entry.startMs || *entry.endMs > *entry.startMs))
        ical.addProperty(event, ical.dtend(utcTime(ical, *entry.endMs)));

    icalcomponent* calendar = ical.componentNew(ICAL_VCALENDAR_COMPONENT);
    ical.addProperty(calendar, ical.version("2.0"));
    ical.addProperty(calendar, ical.prodid(PRODUCT_ID));
    // From here the calendar owns the event, so freeing the calendar below frees both; the event
    // must not be freed separately.
    ical.addComponent(calendar, event);

    // The _r variant returns a buffer that the caller owns. It is copied into the string before
    // being released with free(), which accepts null.
    char* text = ical.asString(calendar);
    std::string ics = text ? text : "";
    std::free(text);
    ical.componentFree(calendar);
    return ics;
}

}  // namespace platform
