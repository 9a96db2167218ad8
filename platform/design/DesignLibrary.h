#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/design/DesignNode.h"
#include "platform/design/DesignParser.h"
#include "platform/design/IconCache.h"
#include "platform/design/PictureFileCache.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"

namespace platform {

// The look of the app's parts, read from the design files (design/*.xml) and built into display
// objects on request. A symbol may name the C++ class that binds it: build() asks that class's
// factory for the object, adds the symbol's parts to it, then calls its onDesignBuilt() (see
// DesignBound). Parts that a file leaves out are simply not there; nothing here throws.
class DesignLibrary {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    struct LoadReport {
        // "file:line: reason" for each file that could not be loaded; such a file adds no symbols.
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::size_t filesLoaded = 0;

        bool ok() const { return errors.empty(); }
    };

    // The app's library.
    static DesignLibrary& instance();
    DesignLibrary() = default;
    DesignLibrary(const DesignLibrary&) = delete;
    DesignLibrary& operator=(const DesignLibrary&) = delete;

    // Binds a class name, as symbols write it in `class`, to the factory that makes instances.
    void registerClass(const std::string& className, Factory factory);
    template <typename T>
    void registerClass(const std::string& className) {
        registerClass(className, [] { return std::make_shared<T>(); });
    }
    bool hasClass(const std::string& className) const { return classes_.count(className) > 0; }

    // Every *.xml file of the folder, in name order. Palettes of all files are read before any
    // format, and formats before any symbol, so files may use each other's colours and formats.
    LoadReport loadFolder(const std::filesystem::path& folder);
    LoadReport loadFile(const std::filesystem::path& file);
    // Design text read from elsewhere; label names it in messages, folder anchors its paths.
    LoadReport loadText(std::string_view text, const std::string& label,
                        const std::filesystem::path& folder);

    bool hasSymbol(const std::string& name) const { return symbols_.count(name) > 0; }
    const DesignSymbol* symbol(const std::string& name) const;
    std::vector<std::string> symbolNames() const;
    std::optional<std::uint32_t> color(const std::string& name) const;
    std::optional<text::TextFormat> textFormat(const std::string& name) const;

    // A new object of the symbol, or null for a symbol the library does not have.
    std::shared_ptr<DisplayObject> build(const std::string& symbolName);
    template <typename T>
    std::shared_ptr<T> build(const std::string& symbolName) {
        return std::dynamic_pointer_cast<T>(build(symbolName));
    }

    // Screen pixels per design unit: icons are rendered at their size times this, so they stay
    // sharp on any screen. Set it once the screen is known, before building.
    void setIconScale(double pixelsPerUnit);
    double iconScale() const { return iconScale_; }
    IconCache& icons() { return icons_; }
    PictureFileCache& pictures() { return pictures_; }

    // What went wrong while building: unknown classes, missing symbols and files. Each message
    // is kept once.
    // An icon that cannot be drawn is told at its first paint.
    const std::vector<std::string>& buildWarnings() const { return warnings_->list; }
    void warn(const std::string& message) { warnings_->add(message); }
    // Warns later, once, and only while this library lives.
    std::function<void()> warnLater(std::string message) const;
    // The factory of a class, or null.
    const Factory* factory(const std::string& className) const;

    // Forgets every symbol, colour, format and cached picture; registered classes stay.
    void clear();

private:
    struct PendingFile {
        std::string label;
        std::filesystem::path folder;
        std::string text;
    };
    LoadReport load(std::vector<PendingFile> files);

    std::map<std::string, Factory> classes_;
    std::map<std::string, DesignSymbol> symbols_;
    DesignPalette palette_;
    DesignFormats formats_;
    IconCache icons_;
    PictureFileCache pictures_;
    double iconScale_ = 1;
    struct Warnings {
        std::vector<std::string> list;
        std::set<std::string> seen;
        void add(const std::string& message) {
            if (seen.insert(message).second) list.push_back(message);
        }
    };
    std::shared_ptr<Warnings> warnings_ = std::make_shared<Warnings>();
};

}  // namespace platform
