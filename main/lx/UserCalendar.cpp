/*
 * The constructor carries out the whole request: it fetches the calendar service, builds the entry
 * with entryFor and either adds it at once or leaves a listener that adds it after the answer on
 * access. The object has no fields, so it may be gone by then; the listener holds copies of what
 * it needs.
 */
#include "main/lx/UserCalendar.h"

#include <memory>

#include "main/Records.h"
#include "platform/device/CalendarEvent.h"
#include "platform/device/DeviceCalendar.h"
#include "platform/device/Services.h"
#include "platform/text/TextCase.h"

using platform::CalendarAuthorization;

platform::CalendarEntry UserCalendar::entryFor(std::optional<std::int64_t> start,
                                               std::optional<std::int64_t> end,
                                               const platform::JsonValue& record) {
    platform::CalendarEntry entry;
    entry.title = platform::text::TextCase::upper(record["title"].asString());
    // Built from the record's id alone, so repeated requests for one record carry the same entry
    // id.
    entry.id = ID_PREFIX + Records::idText(record["id"]);
    entry.notes = record["description"].asString();
    entry.startMs = start;
    entry.endMs = end;
    return entry;
}

UserCalendar::UserCalendar(std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                           const platform::JsonValue& record) {
    std::shared_ptr<platform::DeviceCalendar> calendar = platform::Services::calendar();
    if (!calendar) return;
    calendar->initialize();
    if (!calendar->isSupported()) return;
    platform::CalendarEntry entry = entryFor(start, end, record);
    if (calendar->authorizationStatus() == CalendarAuthorization::Authorized) {
        calendar->addEvent(entry);
        return;
    }
    // The listener owns the entry and its own id; it removes itself at the first change.
    auto listenerId = std::make_shared<platform::ListenerId>(0);
    // Held weakly, because a listener that owned the calendar it is registered on would keep it
    // alive.
    std::weak_ptr<platform::DeviceCalendar> weakCalendar = calendar;
    *listenerId = calendar->addEventListener(
        platform::DeviceCalendar::AUTHORIZATION_CHANGED,
        [weakCalendar, listenerId, entry](platform::Event& event) {
            // The id is read through a shared cell, since this lambda is made before
            // addEventListener returns it.
            auto service = weakCalendar.lock();
            if (!service || *listenerId == 0) return;
            service->removeEventListener(platform::DeviceCalendar::AUTHORIZATION_CHANGED,
                                         *listenerId);
            *listenerId = 0;
            const auto& change = static_cast<const platform::CalendarEvent&>(event);
            if (change.authorization() == CalendarAuthorization::Authorized)
                service->addEvent(entry);
        });
    // Asked last, so that the listener is already in place if the answer comes at once.
    calendar->requestAccess();
}
