#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Event.h"

namespace platform {

enum class CalendarAuthorization { Authorized, ShouldExplain, NotDetermined, Restricted, Denied };
enum class CalendarSaveResult { Saved, Cancelled, Failed };

// A report of the device calendar: the new authorisation, or how adding an entry ended.
class CalendarEvent : public Event {
public:
    CalendarEvent(std::string type, CalendarAuthorization authorization)
        : Event(std::move(type)), authorization_(authorization) {}
    CalendarEvent(std::string type, std::string entryId, CalendarSaveResult result,
                  std::filesystem::path file = {})
        : Event(std::move(type)),
          entryId_(std::move(entryId)),
          result_(result),
          file_(std::move(file)) {}

    CalendarAuthorization authorization() const { return authorization_; }
    const std::string& entryId() const { return entryId_; }
    CalendarSaveResult result() const { return result_; }
    // Where a desktop saved the entry; empty elsewhere.
    const std::filesystem::path& file() const { return file_; }

private:
    CalendarAuthorization authorization_ = CalendarAuthorization::NotDetermined;
    std::string entryId_;
    CalendarSaveResult result_ = CalendarSaveResult::Failed;
    std::filesystem::path file_;
};

}  // namespace platform
