#pragma once

#include <filesystem>

#include "platform/device/DeviceCalendar.h"

namespace platform {

// A desktop has no calendar permission to ask for: access is granted. Each entry is written as
// an .ics file into the calendar folder, named after the entry's id, so adding the same entry
// again replaces its file.
class DesktopDeviceCalendar final : public DeviceCalendar {
public:
    // Defaults to "calendar" in the app-storage folder.
    explicit DesktopDeviceCalendar(std::filesystem::path folder = {});
    ~DesktopDeviceCalendar() override;

    bool isSupported() const override { return true; }
    CalendarAuthorization authorizationStatus() const override {
        return CalendarAuthorization::Authorized;
    }
    void requestAccess() override;
    void addEvent(const CalendarEntry& entry) override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    void later(std::function<void()> report);

    std::filesystem::path folder_;
    std::uint64_t generated_ = 0;
};

}  // namespace platform
