/*
 * Keeps the state behind a picture picker: the listed entries, the selected index, the first
 * visible row, the last problem and how the picking ended. With a folder, enter() resolves the
 * path, browse() gathers the entries and show() swaps them in and resets selection and scrolling;
 * a plain list of files goes straight to show(). Moves and selections pass through select(), which
 * scrolls by way of reveal(). choose() leads either back to enter() or on to choosePicture(),
 * which probes the file before ending the picker. Once outcome_ has left Open, entering, moving,
 * selecting, choosing and cancelling change nothing.
 */
#include "platform/device/FilePickerModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/PhotoSource.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Folds byte by byte, so a character of several bytes is not folded as a unit. The cast to
// unsigned char is needed because std::tolower is undefined for negative values other than EOF.
std::string folded(const fs::path& path) {
    std::string name = path.filename().string();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void sortByName(std::vector<fs::path>& paths) {
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
        const std::string foldedA = folded(a), foldedB = folded(b);
        // Names that differ only in case fall through to the exact comparison, which keeps the
        // order the same on every listing: "A.png" comes before "a.png".
        if (foldedA != foldedB) return foldedA < foldedB;
        return a.filename() < b.filename();
    });
}

// Code points that reorder, join or hide the text around them, and the control characters.
bool hidden(std::uint32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x061C ||
           (point >= 0x200B && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2060 && point <= 0x2069) || point == 0xFEFF;
}

// The format must take exactly one unsigned value. The longest result here is "[U+10FFFF]", ten
// characters and the terminator, which fits the buffer.
std::string written(const char* format, std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

}  // namespace

// folder_ stays empty here, and choosePicture() reads that as the sign of a given list. Columns
// are raised to at least 1 because rowCount() and reveal() divide by them.
FilePickerModel::FilePickerModel(std::vector<fs::path> files, int columns, int visibleRows)
    : columns_(std::max(1, columns)), visibleRows_(std::max(1, visibleRows)) {
    Listing listing;
    for (auto& file : files)
        listing.entries.push_back({Entry::Kind::Picture, std::move(file)});
    show(std::move(listing));
}

FilePickerModel::FilePickerModel(const fs::path& folder, std::vector<FileFilter> filters,
                                 int columns, int visibleRows)
    : filters_(std::move(filters)),
      columns_(std::max(1, columns)),
      visibleRows_(std::max(1, visibleRows)) {
    // On failure enter() has already set problem_, and nothing below clears it, so the reason
    // remains alongside the fallback listing.
    if (!enter(folder)) {
        // A start folder that is gone: say so, and offer the way up from where it would be.
        folder_ = fs::absolute(folder);
        Listing listing = browse(folder_, filters_);
        // Set whatever browse() found, since the folder could have appeared after enter() failed.
        listing.readable = false;
        show(std::move(listing));
    }
}

fs::path FilePickerModel::picturesFolder(const fs::path& home, std::string_view userDirs) {
    std::istringstream lines{std::string(userDirs)};
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        // The key must be the first thing after the indentation, so a line commented out with "#"
        // does not match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        const auto valueStart = start + key.size();
        const auto end = line.find('"', valueStart);
        if (end == std::string::npos) continue;
        const std::string value = line.substr(valueStart, end - valueStart);
        // "$HOME/" is six characters: "$HOME/Images" gives home / "Images", while a bare "$HOME/"
        // is passed over. A value of any other form lets the search go on, so the first usable
        // line wins.
        if (value.rfind("$HOME/", 0) == 0 && value.size() > 6) return home / value.substr(6);
        if (!value.empty() && value.front() == '/') return value;
    }
    return home / "Pictures";
}

fs::path FilePickerModel::picturesFolder() {
    const char* homeText = std::getenv("HOME");
    const fs::path home = homeText && *homeText ? homeText : ".";
    const char* configText = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configText && *configText ? fs::path(configText) : home / ".config";
    std::ifstream file(config / "user-dirs.dirs");
    std::stringstream text;
    // Without a readable file the text stays empty, and the call below falls back to "Pictures"
    // under home.
    if (file) text << file.rdbuf();
    return picturesFolder(home, text.str());
}

std::vector<fs::path> FilePickerModel::list(const fs::path& folder,
                                            const std::vector<FileFilter>& filters) {
    std::vector<fs::path> found = DesktopPhotoSource::candidatesIn(folder, filters);
    sortByName(found);
    return found;
}

FilePickerModel::Listing FilePickerModel::browse(const fs::path& folder,
                                                 const std::vector<FileFilter>& filters) {
    Listing listing;
    // Added before the folder is read, so an unreadable folder still offers a way out. It has to
    // be the first entry, because up() looks only there. The root has no relative path and gets
    // none.
    if (folder.has_relative_path() && folder.parent_path() != folder)
        listing.entries.push_back({Entry::Kind::Parent, folder.parent_path()});
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        listing.readable = false;
        return listing;
    }
    std::vector<fs::path> folders;
    for (const auto& entry : entries) {
        std::error_code entryError;
        // Followed through links; one that loops or leads nowhere is no folder.
        if (!entry.is_directory(entryError) || entryError) continue;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        folders.push_back(entry.path());
    }
    sortByName(folders);
    for (auto& path : folders)
        listing.entries.push_back({Entry::Kind::Folder, std::move(path)});
    for (auto& path : list(folder, filters))
        listing.entries.push_back({Entry::Kind::Picture, std::move(path)});
    return listing;
}

// Decodes UTF-8 one character at a time: visible characters are copied unchanged, hidden ones and
// bytes that do not decode are spelled out in brackets.
std::string FilePickerModel::visibleName(std::string_view text) {
    std::string shown;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Keeps the lead byte's payload bits, to which the loop below adds six per continuation
        // byte. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 0xE9.
        std::uint32_t point = length == 1   ? lead
                              : length == 2 ? lead & 0x1F
                              : length == 3 ? lead & 0x0F
                                            : lead & 0x07;
        // Checked before the loop so that a sequence cut off at the end of the text is not read
        // past it.
        bool valid = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
        for (int i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates would slip a hidden character past the check.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 8A decodes to 0x0A, below the 0x80 that two bytes must reach, so it is refused and
        // comes out as "[0xC0][0x8A]".
        valid = valid && point >= kLeast[length] && point <= 0x10FFFF &&
                !(point >= 0xD800 && point <= 0xDFFF);
        if (!valid) {
            shown += written("[0x%02X]", lead);
            // Only one byte is skipped, so a good character right after a broken lead byte is
            // still decoded.
            ++at;
            continue;
        }
        if (hidden(point)) {
            shown += written("[U+%04X]", point);
        } else {
            shown.append(text.substr(at, static_cast<std::size_t>(length)));
        }
        at += static_cast<std::size_t>(length);
    }
    return shown;
}

// Positions here differ from those in entries() once a parent or folder precedes the pictures, so
// selected() must not be used as an index into this result.
std::vector<fs::path> FilePickerModel::files() const {
    std::vector<fs::path> pictures;
    for (const Entry& entry : entries_)
        if (entry.kind == Entry::Kind::Picture) pictures.push_back(entry.path);
    return pictures;
}

// Replaces the listing and the view of it, but leaves folder_ and problem_ to the caller.
void FilePickerModel::show(Listing listing) {
    entries_ = std::move(listing.entries);
    readable_ = listing.readable;
    firstRow_ = 0;
    // The first picture; without one nothing, so Enter never leaves the folder by itself.
    selected_ = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind != Entry::Kind::Picture) continue;
        selected_ = static_cast<int>(i);
        break;
    }
    if (selected_ >= 0) reveal();
}

// Resolves and checks the folder before changing the listing, so a failure alters only problem_. A
// folder that exists but cannot be read still counts as entered, with readable_ false.
bool FilePickerModel::enter(const fs::path& folder) {
    if (outcome_ != Outcome::Open) return false;
    std::error_code error;
    // Links resolved, so a link that loops back brings the same folder, not a longer path.
    const fs::path resolved = fs::canonical(folder, error);
    if (error || !fs::is_directory(resolved, error)) {
        problem_ = "“" + visibleName(folder.filename().string()) + "” cannot be opened";
        return false;
    }
    problem_.clear();
    folder_ = resolved;
    show(browse(folder_, filters_));
    return true;
}

bool FilePickerModel::up() {
    if (outcome_ != Outcome::Open || entries_.empty() ||
        entries_.front().kind != Entry::Kind::Parent)
        return false;
    // Copied because enter() replaces entries_, and a reference would point into the old listing.
    const fs::path parent = entries_.front().path;
    return enter(parent);
}

int FilePickerModel::rowCount() const {
    // Rounds up: 7 entries in 3 columns make (7 + 2) / 3 = 3 rows, and an empty listing makes 0.
    return (static_cast<int>(entries_.size()) + columns_ - 1) / columns_;
}

void FilePickerModel::move(Move move) {
    if (outcome_ != Outcome::Open) return;
    if (selected_ < 0) {
        // Nothing selected yet: any move starts at the first entry.
        select(0);
        return;
    }
    const int last = static_cast<int>(entries_.size()) - 1;
    int next = selected_;
    switch (move) {
        case Move::Left:
            // Rows run on into each other: Left from index 3 in 3 columns lands on index 2, the
            // end of the row above.
            next = selected_ - 1;
            break;
        case Move::Right:
            next = selected_ + 1;
            break;
        case Move::Up:
            next = selected_ - columns_;
            break;
        // With 7 entries in 3 columns, Down from index 5 gives min(6, 8) = 6; from 6, already in
        // the last row, it stays.
        case Move::Down:
            // Down from a row above a short last row lands on the last file.
            next = selected_ / columns_ + 1 < rowCount() ? std::min(last, selected_ + columns_)
                                                         : selected_;
            break;
        case Move::First:
            next = 0;
            break;
        case Move::Last:
            next = last;
            break;
    }
    // Steps off either end, such as Up from the top row giving a negative index, are dropped
    // rather than clamped.
    if (next >= 0 && next <= last) select(next);
}

void FilePickerModel::select(int index) {
    if (outcome_ != Outcome::Open || index < 0 || index >= static_cast<int>(entries_.size()))
        return;
    selected_ = index;
    reveal();
}

void FilePickerModel::scrollRows(int rows) {
    // The last row stops at the bottom of the view: 10 rows with 4 visible allow a first row up to
    // 6. When all rows fit, the limit is 0.
    const int lastFirst = std::max(0, rowCount() - visibleRows_);
    firstRow_ = std::clamp(firstRow_ + rows, 0, lastFirst);
}

// Scrolls by the least amount that shows the selected row. With 4 visible rows starting at 0,
// selecting row 5 makes the first row 2, so rows 2 to 5 show. It expects a selection.
void FilePickerModel::reveal() {
    const int row = selected_ / columns_;
    if (row < firstRow_) firstRow_ = row;
    if (row >= firstRow_ + visibleRows_) firstRow_ = row - visibleRows_ + 1;
}

bool FilePickerModel::choose() {
    if (outcome_ != Outcome::Open || selected_ < 0) return false;
    const Entry entry = entries_[static_cast<std::size_t>(selected_)];
    if (entry.kind != Entry::Kind::Picture) {
        // The result is dropped because entering a folder never ends the picker; a failure is left
        // in problem_.
        enter(entry.path);
        return false;
    }
    return choosePicture(entry.path);
}

bool FilePickerModel::choosePicture(const fs::path& path) {
    if (folder_.empty()) {
        // A given list, not a folder: the path is taken as it stands.
        outcome_ = Outcome::Chosen;
        chosen_ = path;
        return true;
    }
    const std::string name = "“" + visibleName(path.filename().string()) + "”";
    std::error_code error;
    // A link is taken as the file it leads to: the reader opens no links.
    const fs::path target = fs::canonical(path, error);
    if (error) {
        problem_ = name + " leads to no file";
        return false;
    }
    // Opened only as a probe. O_NONBLOCK keeps a named pipe without a writer from hanging the
    // open, and O_NOFOLLOW refuses a link put in the target's place after it was resolved.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer concerns the very file that was
    // opened.
    const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (fd >= 0) ::close(fd);
    // Tested before the file type, because a failed open also leaves regular false and would
    // otherwise give the wrong reason.
    if (fd < 0) {
        problem_ = name + " cannot be read";
        return false;
    }
    if (!regular) {
        problem_ = name + " is not a file";
        return false;
    }
    // The size is read only here, where fstat() is known to have filled info.
    if (static_cast<std::uintmax_t>(info.st_size) > PhotoSource::MAX_FILE_BYTES) {
        problem_ = name + " is too large to open";
        return false;
    }
    problem_.clear();
    outcome_ = Outcome::Chosen;
    chosen_ = target;
    return true;
}

void FilePickerModel::cancel() {
    // A picture already chosen stays chosen when a cancel comes later.
    if (outcome_ == Outcome::Open) outcome_ = Outcome::Cancelled;
}

}  // namespace platform
