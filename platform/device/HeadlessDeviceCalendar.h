#pragma once

#include <vector>

#include "platform/device/DeviceCalendar.h"

namespace platform {

// A calendar the test drives: it records access requests and entries, and the test answers
// with a new authorisation or the editor's outcome.
class HeadlessDeviceCalendar final : public DeviceCalendar {
public:
    void initialize() override { ++initializations_; }
    bool isSupported() const override { return supported_; }
    CalendarAuthorization authorizationStatus() const override { return status_; }
    void requestAccess() override { ++accessRequests_; }
    void addEvent(const CalendarEntry& entry) override { entries_.push_back(entry); }

    void setSupported(bool supported) { supported_ = supported; }
    // Sets the status without a report, as the state found at start.
    void setAuthorizationStatus(CalendarAuthorization status) { status_ = status; }
    // The user answered the access question (or changed it in the settings).
    void changeAuthorization(CalendarAuthorization status);
    void finishEditor(const std::string& entryId, CalendarSaveResult result);

    int initializations() const { return initializations_; }
    int accessRequests() const { return accessRequests_; }
    const std::vector<CalendarEntry>& entries() const { return entries_; }

private:
    bool supported_ = true;
    CalendarAuthorization status_ = CalendarAuthorization::NotDetermined;
    int initializations_ = 0;
    int accessRequests_ = 0;
    std::vector<CalendarEntry> entries_;
};

}  // namespace platform
