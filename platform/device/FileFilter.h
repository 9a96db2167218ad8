#pragma once

#include <string>
#include <string_view>

namespace platform {

// A named set of file patterns for choosers, such as "Images" with "*.jpg;*.jpeg".
struct FileFilter {
    std::string description;
    std::string patterns;  // "*.ext" patterns separated by ";"

    static FileFilter images() { return {"Images", "*.jpg;*.jpeg"}; }

    // Whether the file name ends in one of the patterns' extensions, ignoring case. "*" and "*.*"
    // match every name.
    bool matches(std::string_view fileName) const;

    bool operator==(const FileFilter&) const = default;
};

}  // namespace platform
