#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/lx/ToolkitBaseClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace toolkittest {

// The toolkit's design file in the app's library, with its classes bound (once per program).
inline void loadToolkitDesign() {
    static bool loaded = [] {
        auto& library = platform::DesignLibrary::instance();
        ToolkitBaseClasses::registerAll(library);
        auto report = library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/toolkit.xml");
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        return true;
    }();
    (void)loaded;
}

inline std::string png(const platform::PixelData& pixels) {
    auto bytes = platform::PngEncoder::encode(pixels);
    return std::string(bytes.begin(), bytes.end());
}

// Colours of the bands of a banded test picture.
inline std::uint32_t bandColor(int band) {
    static const std::uint32_t colors[] = {0xFFE6194B, 0xFF3CB44B, 0xFFFFE119, 0xFF4363D8,
                                           0xFFF58231, 0xFF911EB4, 0xFF46F0F0, 0xFFF032E6};
    return colors[band % 8];
}

// A picture split into `bands` bands of equal size, across its width (Vertical) or its height.
enum class Bands { Vertical, Horizontal };
inline std::shared_ptr<platform::PixelData> banded(int width, int height, int bands, Bands way) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
    for (int band = 0; band < bands; ++band) {
        if (way == Bands::Vertical)
            pixels->fillRect({width * band / bands, 0, width / bands + 1, height}, bandColor(band));
        else
            pixels->fillRect({0, height * band / bands, width, height / bands + 1},
                             bandColor(band));
    }
    return pixels;
}

// Which band colour a pixel is nearest to.
inline int bandOf(std::uint32_t argb) {
    int best = -1;
    int bestDistance = 1 << 30;
    for (int band = 0; band < 8; ++band) {
        std::uint32_t color = bandColor(band);
        int distance = 0;
        for (int shift : {0, 8, 16}) {
            int a = static_cast<int>((argb >> shift) & 0xFF);
            int b = static_cast<int>((color >> shift) & 0xFF);
            distance += (a - b) * (a - b);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = band;
        }
    }
    return best;
}

// A headless stage with the toolkit's design, the picture cache on a fake transport and a
// virtual clock.
class ToolkitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        loadToolkitDesign();
        host = std::make_unique<platform::HeadlessHost>(640, 960);
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&fake);
        ImagesLoader::reset();
    }
    void TearDown() override {
        ImagesLoader::reset();
        platform::HttpClient::instance().reset();
        platform::Tween::killAll();
        host.reset();
        platform::FrameLoop::instance().reset();
    }
    void serve(const std::string& url, const std::string& body, int status = 200) {
        fake.on(url, platform::FakeHttpResponse::answer(status, body));
    }
    // Lets downloads answer and animations run.
    void settle(double ms = 300) { host->advance(ms); }

    std::unique_ptr<platform::HeadlessHost> host;
    platform::FakeHttpTransport fake;
};

}  // namespace toolkittest
