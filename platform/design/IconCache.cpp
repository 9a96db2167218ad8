/*
 * Draws SVG files into pixels through librsvg, which is opened at run time. render and source both
 * go through entry, which finds or makes one shared Entry per file, width and height; Entry::get
 * does the work on its first call and repeats that answer afterwards. render calls get at once,
 * while source wraps it in a function to call later. The map and the sources share the entries, so
 * a source still works after clear or after the cache is gone.
 */
#include "platform/design/IconCache.h"

#include <dlfcn.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// decltype takes only the types from the header, so nothing here refers to the functions
// themselves and needs linking.
struct Rsvg {
    decltype(&::rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&::rsvg_handle_render_document) renderDocument = nullptr;
};

// Null when the library or one of its functions is missing: then no icon can be drawn.
const Rsvg* rsvg() {
    // Initialised once, even when threads arrive together: the others wait for the first. A null
    // answer is kept too, so a failed opening is not tried again.
    static const Rsvg* opened = []() -> const Rsvg* {
        void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log::warning(std::string("no icons can be drawn: ") + dlerror());
            return nullptr;
        }
        // Static because its address is handed out beyond this lambda. The library is not closed
        // after a successful opening, so the pointers stay valid.
        static Rsvg functions;
        functions.newFromData = reinterpret_cast<decltype(&::rsvg_handle_new_from_data)>(
            dlsym(library, "rsvg_handle_new_from_data"));
        functions.renderDocument = reinterpret_cast<decltype(&::rsvg_handle_render_document)>(
            dlsym(library, "rsvg_handle_render_document"));
        if (functions.newFromData && functions.renderDocument) return &functions;
        Log::warning("no icons can be drawn: librsvg lacks the functions it is called with");
        return nullptr;
    }();
    return opened;
}

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<PixelData> renderSvg(const std::vector<std::uint8_t>& bytes, int width,
                                     int height) {
    const Rsvg* library = rsvg();
    if (!library) return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle = library->newFromData(bytes.data(), bytes.size(), &error);
    if (handle == nullptr) {
        if (error) g_error_free(error);
        return nullptr;
    }
    auto pixels = PixelData::create(width, height, Transparency::Transparent);
    bool drawn = false;
    if (!pixels->isEmpty()) {
        cairo_t* cr = cairo_create(pixels->surface());
        RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        drawn = library->renderDocument(handle, cr, &viewport, &error);
        cairo_destroy(cr);
        pixels->markDirty();
    }
    if (error) g_error_free(error);
    g_object_unref(handle);
    // A drawing that failed part way is dropped rather than shown.
    return drawn ? pixels : nullptr;
}

}  // namespace

struct IconCache::Entry {
    std::string file;
    int width = 0;
    int height = 0;
    std::shared_ptr<std::size_t> renderCount;
    bool rendered = false;
    std::shared_ptr<PixelData> pixels;

    const std::shared_ptr<PixelData>& get() {
        if (rendered) return pixels;
        // Set before the work, so a failure is remembered and the file is not read again.
        rendered = true;
        if (width > 0 && height > 0) {
            auto bytes = readBytes(file);
            if (!bytes.empty()) {
                // Counts attempts on a file with content, whether or not drawing succeeds.
                ++*renderCount;
                pixels = renderSvg(bytes, width, height);
            }
        }
        return pixels;
    }
};

std::shared_ptr<IconCache::Entry> IconCache::entry(const std::string& file, int width, int height) {
    auto key = std::make_tuple(file, width, height);
    auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;
    auto made = std::make_shared<Entry>();
    made->file = file;
    made->width = width;
    made->height = height;
    // Shared, so that an entry can still count after the cache is gone.
    made->renderCount = renderCount_;
    entries_.emplace(std::move(key), made);
    return made;
}

std::shared_ptr<PixelData> IconCache::render(const std::string& file, int width, int height) {
    return entry(file, width, height)->get();
}

IconCache::Source IconCache::source(const std::string& file, int width, int height,
                                    std::function<void()> onFailure) {
    // The entry is looked up now but drawn at the first call. Capturing it instead of this is what
    // lets the source outlive the cache.
    return [icon = entry(file, width, height), onFailure = std::move(onFailure)] {
        auto pixels = icon->get();
        if (!pixels && onFailure) onFailure();
        return pixels;
    };
}

void IconCache::openLibraryEarly() {
    // Detached: the process may end before it is done, and the loader then waits for it.
    std::thread([] { rsvg(); }).detach();
}

bool IconCache::readable(const std::string& file) {
    return ::access(file.c_str(), R_OK) == 0;
}

void IconCache::clear() {
    // Sources keep their entries alive; the next request for the same icon makes a new entry and
    // renders again.
    entries_.clear();
    // Sources made before count on their own.
    renderCount_ = std::make_shared<std::size_t>(0);
}

}  // namespace platform
