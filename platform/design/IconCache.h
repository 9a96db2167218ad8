#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/pixels/PixelData.h"

namespace platform {

// SVG icons rendered with librsvg at the pixel size they are shown at, once per file and size.
class IconCache {
public:
    // The icon scaled to fit width x height pixels (proportions kept, centred), or null when
    // the file cannot be read or drawn. Failures are remembered too.
    std::shared_ptr<PixelData> render(const std::string& file, int width, int height);
    // How many times an SVG was actually rendered.
    std::size_t renderCount() const { return renderCount_; }
    void clear();

private:
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<PixelData>> rendered_;
    std::size_t renderCount_ = 0;
};

}  // namespace platform
