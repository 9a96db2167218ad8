/*
 * Turns one XML design document into colours, text formats and symbols. parse must succeed first,
 * because the read methods walk document_ and take line numbers from lines_. Each read method
 * gathers its results in a local collection through a DesignNodeReader, turns a DesignFault into
 * error_ and false, and merges into the caller's collection only at the end, so a failed pass adds
 * nothing there. Warnings gathered before a failure stay in warnings_.
 */
#include "platform/design/DesignParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/design/DesignNodeReader.h"
#include "platform/design/DesignValues.h"

namespace platform {

DesignParser::DesignParser(std::string label, std::filesystem::path folder)
    : label_(std::move(label)), folder_(std::move(folder)) {}

// Defined here because the header only declares xml_document, and unique_ptr needs the complete
// type to delete it.
DesignParser::~DesignParser() = default;

bool DesignParser::parse(std::string_view text) {
    text_ = std::string(text);
    lines_ = LineIndex(text_);
    document_ = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = document_->load_buffer(
        text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error_ = label_ + ":" + std::to_string(lines_.lineOf(result.offset)) + ": " +
                 result.description();
        return false;
    }
    pugi::xml_node root = document_->document_element();
    if (std::string(root.name()) != "design") {
        error_ = label_ + ":" + std::to_string(lines_.lineOf(root.offset_debug())) +
                 ": the root element must be <design>";
        return false;
    }
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        // Only the names directly under the root are checked here; what these elements hold is
        // checked by the pass that reads them.
        if (name != "palette" && name != "formats" && name != "symbol") {
            error_ = label_ + ":" + std::to_string(lines_.lineOf(child.offset_debug())) +
                     ": unknown element <" + name + "> in <design>";
            return false;
        }
    }
    return true;
}

bool DesignParser::readPalette(DesignPalette& palette) {
    DesignPalette own;
    DesignNodeReader reader(label_, lines_, folder_, own, nullptr, warnings_);
    try {
        for (pugi::xml_node group : document_->document_element().children("palette")) {
            for (pugi::xml_node color : group.children()) {
                if (color.type() != pugi::node_element) continue;
                if (std::string(color.name()) != "color") {
                    reader.fault(color, "a palette holds <color> elements");
                }
                reader.checkAttributes(color, {"name", "value"});
                std::string name = reader.required(color, "name");
                // The empty palette rules out aliases: a value naming another colour is a fault,
                // even when that colour was read just before.
                auto value = DesignValues::color(reader.required(color, "value"), {});
                if (!value) reader.fault(color, "value must be #RRGGBB or 0xRRGGBB");
                // A name repeated inside this file takes its last value, without a warning.
                own[name] = *value;
            }
        }
    } catch (const DesignFault& fault) {
        error_ = reader.where(fault.node) + ": " + fault.reason;
        return false;
    }
    for (auto& [name, value] : own) {
        // count comes first because palette[name] would insert a zero for a new name. Equal values
        // are no redefinition: #FF0000 after 0xFF0000 gives no warning. When they differ, the
        // later file wins.
        if (palette.count(name) && palette[name] != value) {
            warnings_.push_back(label_ + ": colour " + name + " redefined");
        }
        palette[name] = value;
    }
    return true;
}

bool DesignParser::readFormats(const DesignPalette& palette, DesignFormats& formats) {
    DesignFormats own;
    DesignNodeReader reader(label_, lines_, folder_, palette, &own, warnings_);
    try {
        for (pugi::xml_node group : document_->document_element().children("formats")) {
            for (pugi::xml_node format : group.children()) {
                if (format.type() != pugi::node_element) continue;
                if (std::string(format.name()) != "format") {
                    reader.fault(format, "<formats> holds <format> elements");
                }
                reader.checkAttributes(format, DesignNodeReader::kFormatAttributes, {"name"});
                // The right side of an assignment runs first, so the format is read before its
                // name is required and before own has an entry for it.
                own[reader.required(format, "name")] = reader.format(format, text::TextFormat{});
            }
        }
    } catch (const DesignFault& fault) {
        error_ = reader.where(fault.node) + ": " + fault.reason;
        return false;
    }
    // A format of the same name from an earlier file is replaced without a warning.
    for (auto& [name, format] : own)
        formats[name] = format;
    return true;
}

bool DesignParser::readSymbols(const DesignPalette& palette, const DesignFormats& formats,
                               std::vector<DesignSymbol>& symbols) {
    std::vector<DesignSymbol> own;
    DesignNodeReader reader(label_, lines_, folder_, palette, &formats, warnings_);
    try {
        for (pugi::xml_node element : document_->document_element().children("symbol")) {
            reader.checkAttributes(element, {"name", "class", "grid"});
            DesignSymbol symbol;
            symbol.name = reader.required(element, "name");
            // class is optional: pugixml gives an empty string for a missing attribute.
            symbol.className = element.attribute("class").value();
            // Compares with the symbols read so far from this file, not with those already in
            // symbols.
            for (const DesignSymbol& other : own) {
                if (other.name == symbol.name) {
                    reader.fault(element, "a second symbol named " + symbol.name);
                }
            }
            symbol.root.name = symbol.name;
            symbol.root.source = {label_, reader.lineOf(element)};
            if (element.attribute("grid")) {
                auto grid = DesignValues::rect(element.attribute("grid").value());
                if (!grid) reader.fault(element, "grid must be four numbers: x, y, width, height");
                symbol.root.grid = grid;
            }
            // A symbol's root may have frames, which make it a clip.
            symbol.root.kind = DesignNode::Kind::Clip;
            reader.readChildren(element, symbol.root);
            // Decided after readChildren, which is what fills frames.
            if (symbol.root.frames.empty()) symbol.root.kind = DesignNode::Kind::Container;
            own.push_back(std::move(symbol));
        }
    } catch (const DesignFault& fault) {
        error_ = reader.where(fault.node) + ": " + fault.reason;
        return false;
    }
    for (DesignSymbol& symbol : own)
        symbols.push_back(std::move(symbol));
    return true;
}

}  // namespace platform
