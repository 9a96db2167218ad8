/*
 * Sends the calendar events that a test triggers in place of the user.
 */
#include "platform/device/HeadlessDeviceCalendar.h"

namespace platform {

void HeadlessDeviceCalendar::changeAuthorization(CalendarAuthorization status) {
    // Set before the dispatch, so listeners calling authorizationStatus() see the new value.
    status_ = status;
    dispatchEvent(CalendarEvent(AUTHORIZATION_CHANGED, status));
}

void HeadlessDeviceCalendar::finishEditor(const std::string& entryId, CalendarSaveResult result) {
    dispatchEvent(CalendarEvent(EVENT_SAVED, entryId, result));
}

}  // namespace platform
