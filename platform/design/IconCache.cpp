#include "platform/design/IconCache.h"

#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<PixelData> renderSvg(const std::vector<std::uint8_t>& bytes, int width,
                                     int height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    if (handle == nullptr) {
        if (error) g_error_free(error);
        return nullptr;
    }
    auto pixels = PixelData::create(width, height, Transparency::Transparent);
    bool drawn = false;
    if (!pixels->isEmpty()) {
        cairo_t* cr = cairo_create(pixels->surface());
        RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
        cairo_destroy(cr);
        pixels->markDirty();
    }
    if (error) g_error_free(error);
    g_object_unref(handle);
    return drawn ? pixels : nullptr;
}

}  // namespace

std::shared_ptr<PixelData> IconCache::render(const std::string& file, int width, int height) {
    auto key = std::make_tuple(file, width, height);
    auto found = rendered_.find(key);
    if (found != rendered_.end()) return found->second;
    std::shared_ptr<PixelData> pixels;
    if (width > 0 && height > 0) {
        auto bytes = readBytes(file);
        if (!bytes.empty()) {
            ++renderCount_;
            pixels = renderSvg(bytes, width, height);
        }
    }
    rendered_.emplace(std::move(key), pixels);
    return pixels;
}

void IconCache::clear() {
    rendered_.clear();
    renderCount_ = 0;
}

}  // namespace platform
