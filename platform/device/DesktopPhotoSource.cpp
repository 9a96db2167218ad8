/*
 * Picks a picture from the desktop's file system in place of a device's camera or gallery. open()
 * lists the matching files of the configured folder, then hands them to the chooser if there is
 * one. Without a chooser it delivers the configured file, else the first candidate, else a cancel.
 * A chooser may answer much later, so its answer is checked against alive_ and request_ before it
 * is used.
 */
#include "platform/device/DesktopPhotoSource.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

DesktopPhotoSource::DesktopPhotoSource(Kind kind, Settings settings)
    : PhotoSource(kind), settings_(std::move(settings)) {}

// A configured folder counts even when it holds no match; open() then ends in a cancel.
bool DesktopPhotoSource::isSupported() const {
    return settings_.file || settings_.folder || settings_.chooser;
}

std::vector<std::filesystem::path> DesktopPhotoSource::candidatesIn(
    const std::filesystem::path& folder, const std::vector<FileFilter>& filters) {
    struct Candidate {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
    };
    std::vector<Candidate> found;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        const std::string name = entry.path().filename().string();
        // With no filters any_of is false, so an empty filter list selects nothing.
        bool wanted = std::any_of(filters.begin(), filters.end(),
                                  [&](const FileFilter& filter) { return filter.matches(name); });
        if (!wanted) continue;
        found.push_back({entry.path(), entry.last_write_time(entryError)});
    }
    // Times were read once while listing, so the order stays consistent even if a file changes
    // during the sort. Equal times fall back to the path, which makes the result repeatable.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path < b.path;
    });
    std::vector<std::filesystem::path> paths;
    for (auto& candidate : found)
        paths.push_back(std::move(candidate.path));
    return paths;
}

void DesktopPhotoSource::open(const std::vector<FileFilter>& filters) {
    std::vector<std::filesystem::path> candidates;
    if (settings_.folder) candidates = candidatesIn(*settings_.folder, filters);

    if (settings_.chooser) {
        // Each opening gets a new number, which outdates earlier answers: after a second open(),
        // request_ is 2 and an answer holding 1 is ignored.
        const std::uint64_t request = ++request_;
        std::weak_ptr<bool> alive = alive_;
        Answer answer = [this, alive, request](std::optional<std::filesystem::path> path) {
            // alive is tested first because the other two checks read this object, which may be
            // gone by then.
            if (alive.expired() || request != request_ || !isOpen()) return;
            if (path) {
                deliverFile(*path);
            } else {
                deliverCancel();
            }
        };
        settings_.chooser({kind(), filters, settings_.folder, std::move(candidates)},
                          std::move(answer));
        return;
    }
    if (settings_.file) {
        deliverFile(*settings_.file);
    } else if (!candidates.empty()) {
        deliverFile(candidates.front());
    } else {
        Log::warning("no picture to pick in the photo folder");
        deliverCancel();
    }
}

}  // namespace platform
