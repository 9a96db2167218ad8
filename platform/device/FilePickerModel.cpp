#include "platform/device/FilePickerModel.h"

#include "platform/device/DesktopPhotoSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace fs = std::filesystem;

FilePickerModel::FilePickerModel(std::vector<fs::path> files, int columns, int visibleRows)
    : files_(std::move(files)),
      columns_(std::max(1, columns)),
      visibleRows_(std::max(1, visibleRows)),
      selected_(files_.empty() ? -1 : 0) {}

fs::path FilePickerModel::picturesFolder(const fs::path& home, std::string_view userDirs) {
    std::istringstream lines{std::string(userDirs)};
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        const auto valueStart = start + key.size();
        const auto end = line.find('"', valueStart);
        if (end == std::string::npos) continue;
        const std::string value = line.substr(valueStart, end - valueStart);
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
    if (file) text << file.rdbuf();
    return picturesFolder(home, text.str());
}

std::vector<fs::path> FilePickerModel::list(const fs::path& folder,
                                            const std::vector<FileFilter>& filters) {
    std::vector<fs::path> found = DesktopPhotoSource::candidatesIn(folder, filters);
    auto folded = [](const fs::path& path) {
        std::string name = path.filename().string();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) {
        const std::string foldedA = folded(a), foldedB = folded(b);
        if (foldedA != foldedB) return foldedA < foldedB;
        return a.filename() < b.filename();
    });
    return found;
}

int FilePickerModel::rowCount() const {
    return (static_cast<int>(files_.size()) + columns_ - 1) / columns_;
}

void FilePickerModel::move(Move move) {
    if (selected_ < 0 || outcome_ != Outcome::Open) return;
    const int last = static_cast<int>(files_.size()) - 1;
    int next = selected_;
    switch (move) {
        case Move::Left:
            next = selected_ - 1;
            break;
        case Move::Right:
            next = selected_ + 1;
            break;
        case Move::Up:
            next = selected_ - columns_;
            break;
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
    if (next >= 0 && next <= last) select(next);
}

void FilePickerModel::select(int index) {
    if (outcome_ != Outcome::Open || index < 0 || index >= static_cast<int>(files_.size())) return;
    selected_ = index;
    reveal();
}

void FilePickerModel::scrollRows(int rows) {
    const int lastFirst = std::max(0, rowCount() - visibleRows_);
    firstRow_ = std::clamp(firstRow_ + rows, 0, lastFirst);
}

void FilePickerModel::reveal() {
    const int row = selected_ / columns_;
    if (row < firstRow_) firstRow_ = row;
    if (row >= firstRow_ + visibleRows_) firstRow_ = row - visibleRows_ + 1;
}

bool FilePickerModel::choose() {
    if (outcome_ != Outcome::Open || selected_ < 0) return false;
    outcome_ = Outcome::Chosen;
    chosen_ = files_[static_cast<std::size_t>(selected_)];
    return true;
}

void FilePickerModel::cancel() {
    if (outcome_ == Outcome::Open) outcome_ = Outcome::Cancelled;
}

}  // namespace platform
