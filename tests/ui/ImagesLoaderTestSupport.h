#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "ui/ImagesLoader.h"

namespace imagesloadertest {

// An opaque picture of one colour as PNG bytes.
inline std::string pngOf(int width, int height, std::uint32_t argb = 0xFF336699) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque, argb);
    auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

// What one listener heard: "loaded:<path>:<width>" and "loading:<path>:<status>".
struct Heard {
    std::vector<std::string> lines;
    std::vector<int> takenWidths;
};

// The cache on a fake transport and a virtual clock, reset around every test.
class ImagesLoaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&fake);
        ImagesLoader::reset();
    }
    void TearDown() override {
        ImagesLoader::reset();
        platform::HttpClient::instance().reset();
        loop().reset();
        loop().setClock(nullptr);
    }
    static platform::FrameLoop& loop() { return platform::FrameLoop::instance(); }

    // Frames 16 ms apart: the pump delivers the fake's answers.
    void frames(int count = 3) {
        for (int i = 0; i < count; ++i) {
            clock.advance(16);
            loop().runDue();
            loop().frame();
        }
    }
    void serve(const std::string& url, const std::string& body, int status = 200) {
        fake.on(url, platform::FakeHttpResponse::answer(status, body));
    }
    std::size_t downloadsOf(const std::string& url) const {
        std::size_t count = 0;
        for (const auto& exchange : fake.requests())
            if (exchange.url == url) ++count;
        return count;
    }
    // Records every announcement; takes a copy in each "image-loaded" of its own path.
    platform::ListenerId listen(Heard& heard, const std::string& takes = "") {
        ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADING, [&heard](
                                                                             platform::Event& e) {
            auto& event = dynamic_cast<BMEvent&>(e);
            heard.lines.push_back(
                "loading:" + event.params.string("path").value_or("?") + ":" +
                std::to_string(static_cast<int>(event.params.number("status").value_or(-1) * 100)));
        });
        return ImagesLoader::addEventListener(
            ImagesLoaderEvent::IMAGE_LOADED, [&heard, takes](platform::Event& e) {
                // The cache reports as every other part does: a BMEvent with its params.
                auto& event = dynamic_cast<BMEvent&>(e);
                const std::string path = event.params.string("path").value_or("?");
                const auto* bmp = event.params.get<std::shared_ptr<platform::PixelData>>("bmp");
                int width = bmp && *bmp ? (*bmp)->width() : -1;
                heard.lines.push_back("loaded:" + path + ":" + std::to_string(width));
                if (!takes.empty() && path == takes) {
                    auto bitmap = ImagesLoader::getImage(takes);
                    heard.takenWidths.push_back(bitmap ? bitmap->pixelData()->width() : -1);
                }
            });
    }

    platform::VirtualClock clock;
    platform::FakeHttpTransport fake;
};

}  // namespace imagesloadertest
