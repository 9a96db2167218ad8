#pragma once

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "main/lx/ToolkitBaseClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"

namespace benchpictures {

// The toolkit's design in the app's library, with its classes bound.
inline void loadToolkitDesign() {
    static bool loaded = [] {
        auto& library = platform::DesignLibrary::instance();
        ToolkitBaseClasses::registerAll(library);
        library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit.xml");
        return true;
    }();
    (void)loaded;
}

// A photo-sized picture of coloured blocks, as PNG bytes; the seed varies the colours.
inline std::string photoPng(int width, int height, unsigned seed) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; y += 40) {
        for (int x = 0; x < width; x += 40) {
            state = state * 1664525u + 1013904223u;
            pixels->fillRect({x, y, 40, 40}, 0xFF000000u | (state >> 8));
        }
    }
    auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string pictureUrl(int index) {
    return "http://pictures.bench/p" + std::to_string(index) + ".png";
}

// Serves `count` pictures on the fake transport.
inline void servePictures(platform::FakeHttpTransport& fake, int count) {
    for (int i = 0; i < count; ++i)
        fake.on(pictureUrl(i), platform::FakeHttpResponse::answer(200, photoPng(600, 450, i)));
}

// CPU time so far, in milliseconds: of the whole process (the picture pool too), or of the
// calling thread only. Beside wall time on a loaded machine, they leave out waits for a core.
inline double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
inline double processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
inline double threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

}  // namespace benchpictures
