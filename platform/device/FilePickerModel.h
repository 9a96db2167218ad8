#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/device/FileFilter.h"

namespace platform {

// What the drawn file picker shows and where its selection is: the pictures of one folder in a
// grid of `columns`, one selected (none when the folder has none), the rows scrolled into view.
// It ends once: chosen (with the selected file) or cancelled.
class FilePickerModel {
public:
    enum class Move { Left, Right, Up, Down, First, Last };
    enum class Outcome { Open, Chosen, Cancelled };

    FilePickerModel(std::vector<std::filesystem::path> files, int columns, int visibleRows);

    // The user's pictures folder: XDG_PICTURES_DIR of the user-dirs file's text when it names
    // one ("$HOME/..." or an absolute path), else home/Pictures.
    static std::filesystem::path picturesFolder(const std::filesystem::path& home,
                                                std::string_view userDirs);
    // The same for this user ($XDG_CONFIG_HOME or ~/.config, then user-dirs.dirs).
    static std::filesystem::path picturesFolder();
    // The folder's regular files that match a filter, by name (ignoring case, then bytes).
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder,
                                                   const std::vector<FileFilter>& filters);

    const std::vector<std::filesystem::path>& files() const { return files_; }
    int columns() const { return columns_; }
    int selected() const { return selected_; }
    int firstRow() const { return firstRow_; }
    int rowCount() const;
    Outcome outcome() const { return outcome_; }
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

    void move(Move move);
    void select(int index);
    // Wheel notches or page steps, positive downwards; the selection stays where it is.
    void scrollRows(int rows);
    // Takes the selected file; nothing happens while none is selected.
    bool choose();
    void cancel();

private:
    void reveal();

    std::vector<std::filesystem::path> files_;
    int columns_;
    int visibleRows_;
    int selected_;
    int firstRow_ = 0;
    Outcome outcome_ = Outcome::Open;
    std::optional<std::filesystem::path> chosen_;
};

}  // namespace platform
