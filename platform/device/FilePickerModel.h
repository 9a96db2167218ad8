#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/FileFilter.h"

namespace platform {

// What the drawn file picker shows and where its selection is: the entries of one folder (its
// parent, its sub-folders, then its pictures) in a grid of `columns`, one selected (none when
// the folder shows nothing), the rows scrolled into view. Taking a folder enters it; taking a
// picture ends the picker, which ends once: chosen (with the picture's file) or cancelled.
class FilePickerModel {
public:
    enum class Move { Left, Right, Up, Down, First, Last };
    enum class Outcome { Open, Chosen, Cancelled };
    struct Entry {
        enum class Kind { Parent, Folder, Picture };
        Kind kind = Kind::Picture;
        std::filesystem::path path;
        bool operator==(const Entry&) const = default;
    };
    struct Listing {
        std::vector<Entry> entries;
        // False when the folder's contents could not be read (only its parent is listed).
        bool readable = true;
    };

    // Pictures only, in the given order: no folder to browse.
    FilePickerModel(std::vector<std::filesystem::path> files, int columns, int visibleRows);
    // Browses from the folder, which is entered as enter() does.
    FilePickerModel(const std::filesystem::path& folder, std::vector<FileFilter> filters,
                    int columns, int visibleRows);

    // The user's pictures folder: XDG_PICTURES_DIR of the user-dirs file's text when it names
    // one ("$HOME/..." or an absolute path), else home/Pictures.
    static std::filesystem::path picturesFolder(const std::filesystem::path& home,
                                                std::string_view userDirs);
    // The same for this user ($XDG_CONFIG_HOME or ~/.config, then user-dirs.dirs).
    static std::filesystem::path picturesFolder();
    // The folder's regular files that match a filter, by name (ignoring case, then bytes).
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder,
                                                   const std::vector<FileFilter>& filters);
    // The parent (none at the root), the sub-folders that can be entered (hidden ones and
    // links that lead nowhere left out) and the pictures, each group by name.
    static Listing browse(const std::filesystem::path& folder,
                          const std::vector<FileFilter>& filters);
    // The text as it is safe to show: bidirectional and other control characters are written
    // as [U+XXXX], so a name cannot reorder or hide what follows it.
    static std::string visibleName(std::string_view text);

    const std::filesystem::path& folder() const { return folder_; }
    bool readable() const { return readable_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // The pictures among the entries.
    std::vector<std::filesystem::path> files() const;
    int columns() const { return columns_; }
    int selected() const { return selected_; }
    int firstRow() const { return firstRow_; }
    int rowCount() const;
    Outcome outcome() const { return outcome_; }
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }
    // Why the last choice did not go through; empty after one that did.
    const std::string& problem() const { return problem_; }

    void move(Move move);
    void select(int index);
    // Wheel notches or page steps, positive downwards; the selection stays where it is.
    void scrollRows(int rows);
    // Takes the selected entry: a folder is entered, a picture chosen (a link as the file it
    // leads to). False when nothing was taken; problem() then says why, where there is a reason.
    bool choose();
    // Lists the folder (links resolved) in place of the current one; false, with the listing
    // kept, when it is no folder.
    bool enter(const std::filesystem::path& folder);
    // To the parent folder, when there is one.
    bool up();
    void cancel();

private:
    void show(Listing listing);
    void reveal();
    bool choosePicture(const std::filesystem::path& path);

    std::filesystem::path folder_;
    std::vector<FileFilter> filters_;
    std::vector<Entry> entries_;
    bool readable_ = true;
    int columns_;
    int visibleRows_;
    int selected_ = -1;
    int firstRow_ = 0;
    Outcome outcome_ = Outcome::Open;
    std::optional<std::filesystem::path> chosen_;
    std::string problem_;
};

}  // namespace platform
