/*
 * Writes calendar entries as .ics files and tells listeners how it went. addEvent() does all its
 * file work before it returns; only the report goes through later(), which puts it on the frame
 * loop with this object as its owner. requestAccess() reports the same way, so listeners hear both
 * kinds of result from the loop.
 */
#include "platform/device/DesktopDeviceCalendar.h"

#include "platform/device/CalendarFile.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SafeFileName.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/WallClock.h"

namespace platform {

DesktopDeviceCalendar::DesktopDeviceCalendar(std::filesystem::path folder)
    : folder_(folder.empty() ? AppStorage::directory() / "calendar" : std::move(folder)) {}

// Scheduled reports capture a bare this, so those still waiting must be cancelled here.
DesktopDeviceCalendar::~DesktopDeviceCalendar() {
    FrameLoop::instance().cancelOwnedBy(this);
}

void DesktopDeviceCalendar::requestAccess() {
    later([this] {
        dispatchEvent(CalendarEvent(AUTHORIZATION_CHANGED, CalendarAuthorization::Authorized));
    });
}

void DesktopDeviceCalendar::addEvent(const CalendarEntry& entry) {
    const std::int64_t now = WallClock::nowEpochMs();
    CalendarEntry saved = entry;
    // The counter keeps ids apart within one millisecond: two such entries end in "-1" and "-2"
    // after the same time.
    if (saved.id.empty())
        saved.id = "easelry-" + std::to_string(now) + "-" + std::to_string(++generated_);

    // The id comes from server data: encoded, it cannot name a file outside the folder.
    auto encoded = SafeFileName::encode(saved.id, ".ics");
    std::filesystem::path file;
    bool written = false;
    if (encoded) {
        file = folder_ / *encoded;
        // Empty when the calendar library cannot be opened: nothing to save.
        std::string ics = CalendarFile::toIcs(saved, now);
        // The order matters: without text, neither the folder nor the file is created.
        written = !ics.empty() && AppStorage::ensureFolder(folder_) &&
                  AtomicFile::write(file, ics, 0600);
    }
    const CalendarSaveResult result =
        written ? CalendarSaveResult::Saved : CalendarSaveResult::Failed;
    if (!written) file.clear();
    // The id is taken from the copy, so listeners also learn a generated one.
    later([this, id = saved.id, result, file] {
        dispatchEvent(CalendarEvent(EVENT_SAVED, id, result, file));
    });
}

void DesktopDeviceCalendar::later(std::function<void()> report) {
    auto& loop = FrameLoop::instance();
    loop.schedule(loop.nowMs(), std::move(report), this);
}

}  // namespace platform
