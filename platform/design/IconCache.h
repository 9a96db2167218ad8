#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/pixels/PixelData.h"

namespace platform {

// SVG icons rendered with librsvg at the pixel size they are shown at, once per file and size,
// and only when first needed: most icons of the pages built at start are not seen for a while.
class IconCache {
public:
    // Makes the icon's pixels at its first call and gives the same ones after; null when the
    // file cannot be read or drawn.
    using Source = std::function<std::shared_ptr<PixelData>()>;

    // The icon scaled to fit width x height pixels (proportions kept, centred), or null when
    // the file cannot be read or drawn. Failures are remembered too.
    std::shared_ptr<PixelData> render(const std::string& file, int width, int height);
    // The same icon, rendered only when the source is first called (the first paint).
    // onFailure runs once, at that call, when the icon cannot be drawn. The source keeps what
    // it needs: it may outlive the cache.
    Source source(const std::string& file, int width, int height,
                  std::function<void()> onFailure = nullptr);
    // Whether the file can be read, without reading it.
    static bool readable(const std::string& file);
    // Opens librsvg on a thread of its own, so that the first icon finds it open. It is not
    // linked: the loader would otherwise set it up (with libxml2 and ICU) before main().
    static void openLibraryEarly();
    // How many times an SVG was actually rendered.
    std::size_t renderCount() const { return *renderCount_; }
    void clear();

private:
    struct Entry;
    std::shared_ptr<Entry> entry(const std::string& file, int width, int height);

    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Entry>> entries_;
    std::shared_ptr<std::size_t> renderCount_ = std::make_shared<std::size_t>(0);
};

}  // namespace platform
