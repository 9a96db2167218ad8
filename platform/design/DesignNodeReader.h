#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/design/DesignNode.h"
#include "platform/design/DesignParser.h"
#include "platform/design/LineIndex.h"

namespace platform {

// A problem in a design file, at an element. Raised and caught inside the design reader only.
struct DesignFault {
    pugi::xml_node node;
    std::string reason;
};

// Reads the elements of one design document into descriptions. Every problem is a DesignFault
// naming its element; things that do not stop loading go to the warnings.
class DesignNodeReader {
public:
    DesignNodeReader(std::string label, const LineIndex& lines, std::filesystem::path folder,
                     const DesignPalette& palette, const DesignFormats* formats,
                     std::vector<std::string>& warnings)
        : label_(std::move(label)),
          lines_(lines),
          folder_(std::move(folder)),
          palette_(palette),
          formats_(formats),
          warnings_(warnings) {}

    // The attributes a text format may carry.
    static const std::set<std::string> kFormatAttributes;

    // Attribute values; a value that does not read is a fault.
    std::uint32_t color(pugi::xml_node node, const char* attribute) const;
    double number(pugi::xml_node node, const char* attribute, double fallback) const;
    bool flag(pugi::xml_node node, const char* attribute, bool fallback) const;
    std::string required(pugi::xml_node node, const char* attribute) const;
    void checkAttributes(pugi::xml_node node, const std::set<std::string>& known,
                         const std::set<std::string>& more = {});
    // "file:line" of an element, and warnings about attributes nobody reads.
    std::string where(pugi::xml_node node) const;
    int lineOf(pugi::xml_node node) const;
    [[noreturn]] void fault(pugi::xml_node node, std::string reason) const;
    text::TextFormat format(pugi::xml_node node, text::TextFormat base) const;
    DesignPlacement placement(pugi::xml_node node, const DesignPlacement& base = {}) const;
    // One part and everything under it.
    DesignNode node(pugi::xml_node element);
    // The parts and frames of a container, clip or symbol.
    void readChildren(pugi::xml_node element, DesignNode& n);
    void addTimelineName(pugi::xml_node element, const DesignNode& child,
                         std::set<std::string>& names) const;
    void readSteps(pugi::xml_node element, DesignNode& n);
    void readText(pugi::xml_node element, DesignNode& n);
    void readButton(pugi::xml_node element, DesignNode& n);
    // A picture or icon path, relative to the design file's folder and never leaving it.
    std::string file(pugi::xml_node element);

private:
    std::string label_;
    const LineIndex& lines_;
    std::filesystem::path folder_;
    const DesignPalette& palette_;
    const DesignFormats* formats_;
    std::vector<std::string>& warnings_;
};

}  // namespace platform
