/*
 * Loads design files into a store of symbols, colours and text formats, and builds display objects
 * from it by name. Each way of loading, from a folder, a file or plain text, makes a list of
 * pending texts for load(), which parses them on threads, fills the palette, then the formats,
 * then reads the symbols, and merges the results on the calling thread. The store grows over
 * successive loads until clear(). Nothing here locks the maps, so a load or clear() must not
 * overlap with other use.
 */
#include "platform/design/DesignLibrary.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/design/DesignBuilder.h"

namespace platform {

namespace {

// Runs work(0) .. work(count - 1) on a few threads; each call touches only its own item.
template <typename Work>
void forEachOnThreads(std::size_t count, Work work) {
    constexpr unsigned kMostThreads = 6;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, so one is taken off: 10 items on 4 cores give 3 helpers, 1
    // item gives none. With a count of 0 nothing is subtracted, which keeps the unsigned value
    // from wrapping.
    const std::size_t helpers = std::min<std::size_t>({count, cores, kMostThreads}) - (count > 0);
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        // Taking the next index is atomic, so an item goes to one thread only, and a slow item
        // does not hold up the rest.
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(drain);
    drain();
    // The helpers use next and work by reference, so they must finish before this call returns.
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace

DesignLibrary& DesignLibrary::instance() {
    static DesignLibrary library;
    return library;
}

void DesignLibrary::registerClass(const std::string& className, Factory factory) {
    classes_[className] = std::move(factory);
}

// A class registered with an empty factory also gives null, so a non-null result can be called.
const DesignLibrary::Factory* DesignLibrary::factory(const std::string& className) const {
    auto found = classes_.find(className);
    return found == classes_.end() || !found->second ? nullptr : &found->second;
}

DesignLibrary::LoadReport DesignLibrary::loadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            paths.push_back(entry.path());
        }
    }
    if (error) {
        LoadReport report;
        report.errors.push_back(folder.string() + ": cannot read the folder: " + error.message());
        return report;
    }
    // Directory order is unspecified; sorting makes the choice between two symbols of one name the
    // same on every run.
    std::sort(paths.begin(), paths.end());
    std::vector<PendingFile> files;
    LoadReport unreadable;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            unreadable.errors.push_back(path.string() + ": cannot read the file");
            continue;
        }
        files.push_back({path.string(), path.parent_path(), text.str()});
    }
    LoadReport report = load(std::move(files));
    report.errors.insert(report.errors.begin(), unreadable.errors.begin(), unreadable.errors.end());
    return report;
}

DesignLibrary::LoadReport DesignLibrary::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LoadReport report;
        report.errors.push_back(file.string() + ": cannot read the file");
        return report;
    }
    std::stringstream text;
    text << in.rdbuf();
    return load({{file.string(), file.parent_path(), text.str()}});
}

DesignLibrary::LoadReport DesignLibrary::loadText(std::string_view text, const std::string& label,
                                                  const std::filesystem::path& folder) {
    return load({{label, folder, std::string(text)}});
}

DesignLibrary::LoadReport DesignLibrary::load(std::vector<PendingFile> files) {
    LoadReport report;
    // Files are parsed, and their symbols read, side by side: neither step reads another file's
    // work. What comes out is gathered in the files' order, as if read one after the other.
    std::vector<std::unique_ptr<DesignParser>> parsed(files.size());
    // Char rather than bool: threads write neighbouring items, and a vector of bool packs those
    // into shared bytes.
    std::vector<char> parseOk(files.size(), 0);
    forEachOnThreads(files.size(), [&](std::size_t i) {
        parsed[i] = std::make_unique<DesignParser>(files[i].label, files[i].folder);
        parseOk[i] = parsed[i]->parse(files[i].text);
    });
    std::vector<std::unique_ptr<DesignParser>> parsers;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (parseOk[i]) {
            parsers.push_back(std::move(parsed[i]));
        } else {
            report.errors.push_back(parsed[i]->error());
        }
    }
    // One pass per kind of definition, over every file, so their order does not matter.
    auto dropFailed = [&](auto pass) {
        // Only parsers that pass go on: with A, B and C loaded and B failing, the next pass sees A
        // and C. The error is copied out before the list is replaced, which destroys B.
        std::vector<std::unique_ptr<DesignParser>> kept;
        for (auto& parser : parsers) {
            if (pass(*parser)) {
                kept.push_back(std::move(parser));
            } else {
                report.errors.push_back(parser->error());
            }
        }
        parsers = std::move(kept);
    };
    // These two passes hand every parser the same library map to fill, so they run file by file
    // instead of on threads.
    dropFailed([&](DesignParser& p) { return p.readPalette(palette_); });
    dropFailed([&](DesignParser& p) { return p.readFormats(palette_, formats_); });
    std::vector<std::vector<DesignSymbol>> symbolsOf(parsers.size());
    std::vector<char> symbolsOk(parsers.size(), 0);
    forEachOnThreads(parsers.size(), [&](std::size_t i) {
        symbolsOk[i] = parsers[i]->readSymbols(palette_, formats_, symbolsOf[i]);
    });
    std::vector<DesignSymbol> symbols;
    std::size_t at = 0;
    dropFailed([&](DesignParser&) {
        // dropFailed visits the parsers in order and replaces the list only after its loop, so
        // this count stays in step with symbolsOf.
        const std::size_t i = at++;
        for (DesignSymbol& symbol : symbolsOf[i])
            symbols.push_back(std::move(symbol));
        return symbolsOk[i] != 0;
    });
    for (DesignSymbol& symbol : symbols) {
        auto existing = symbols_.find(symbol.name);
        if (existing != symbols_.end()) {
            report.warnings.push_back(symbol.root.source.describe() + ": symbol " + symbol.name +
                                      " is already defined at " +
                                      existing->second.root.source.describe() + "; kept that one");
            continue;
        }
        // The key is its own copy, so it does not depend on the symbol moved in the same call.
        std::string name = symbol.name;
        symbols_.emplace(std::move(name), std::move(symbol));
    }
    for (auto& parser : parsers) {
        report.warnings.insert(report.warnings.end(), parser->warnings().begin(),
                               parser->warnings().end());
    }
    report.filesLoaded = parsers.size();
    return report;
}

// The pointer aims into the map: later loads leave it valid, since an existing symbol is never
// replaced, but clear() ends it.
const DesignSymbol* DesignLibrary::symbol(const std::string& name) const {
    auto found = symbols_.find(name);
    return found == symbols_.end() ? nullptr : &found->second;
}

std::vector<std::string> DesignLibrary::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, symbol] : symbols_)
        names.push_back(name);
    return names;
}

std::optional<std::uint32_t> DesignLibrary::color(const std::string& name) const {
    auto found = palette_.find(name);
    if (found == palette_.end()) return std::nullopt;
    return found->second;
}

std::optional<text::TextFormat> DesignLibrary::textFormat(const std::string& name) const {
    auto found = formats_.find(name);
    if (found == formats_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<DisplayObject> DesignLibrary::build(const std::string& symbolName) {
    return DesignBuilder(*this).buildSymbol(symbolName);
}

// Zero, negative and NaN values are ignored and the earlier scale stays.
void DesignLibrary::setIconScale(double pixelsPerUnit) {
    if (pixelsPerUnit > 0) iconScale_ = pixelsPerUnit;
}

std::function<void()> DesignLibrary::warnLater(std::string message) const {
    // The callback holds the list weakly, so it may outlive the library or a clear(), after which
    // it does nothing.
    return [warnings = std::weak_ptr<Warnings>(warnings_), message = std::move(message)] {
        if (auto alive = warnings.lock()) alive->add(message);
    };
}

void DesignLibrary::clear() {
    symbols_.clear();
    palette_.clear();
    formats_.clear();
    icons_.clear();
    pictures_.clear();
    // A new list: icons drawn later do not warn into the cleared one.
    warnings_ = std::make_shared<Warnings>();
}

}  // namespace platform
