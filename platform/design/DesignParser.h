#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/design/DesignNode.h"
#include "platform/design/LineIndex.h"
#include "platform/text/TextFormat.h"

namespace pugi {
class xml_document;
}

namespace platform {

using DesignPalette = std::map<std::string, std::uint32_t>;
using DesignFormats = std::map<std::string, text::TextFormat>;

// Reads one design file. The file is read in three passes so that every file's palette is
// known before any format, and every format before any symbol: readPalette, readFormats, then
// readSymbols, each given what all files defined in the passes before. A pass that fails
// answers false and error() gives "file:line: reason".
class DesignParser {
public:
    // label names the file in messages; folder is where its picture and icon paths start.
    DesignParser(std::string label, std::filesystem::path folder);
    ~DesignParser();
    DesignParser(const DesignParser&) = delete;
    DesignParser& operator=(const DesignParser&) = delete;

    // Checks that the text is well-formed XML with a <design> root.
    bool parse(std::string_view text);
    bool readPalette(DesignPalette& palette);
    bool readFormats(const DesignPalette& palette, DesignFormats& formats);
    bool readSymbols(const DesignPalette& palette, const DesignFormats& formats,
                     std::vector<DesignSymbol>& symbols);

    const std::string& error() const { return error_; }
    // Things that do not stop the file from loading: unknown attributes, missing files.
    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::string& label() const { return label_; }

private:
    std::string label_;
    std::filesystem::path folder_;
    std::string text_;
    LineIndex lines_;
    std::unique_ptr<pugi::xml_document> document_;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace platform
