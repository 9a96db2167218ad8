#pragma once

// The photo road on the shell's controller: the headless camera, the fake HTTP transport and a
// configuration with the road's dialog texts and the search hosts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/lx/MainLX.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/JpegDecoder.h"
#include "tests/main/ShellFixture.h"

namespace phototest {

using platform::FakeHttpResponse;
using platform::HttpMethod;

inline constexpr const char* kSearchUrl = "http://127.0.0.1:8765/imgsearch/v1/search";
inline constexpr const char* kServiceToken = "0123456789abcdef";
inline constexpr const char* kFound =
    R"({"results":[{"item":{"uuid":"artwork-501","name":"Blue"}}]})";

// Every read moves it on, so the encoder sees each slice overrun its budget after one row
// group; time on the virtual frame clock stands still inside a frame.
class SteppingClock final : public platform::Clock {
public:
    double nowMs() const override { return now_ += 5; }

private:
    mutable double now_ = 0;
};

// The shell's configuration with the road's dialog texts and the search host.
inline std::string photoConfig() {
    std::string text = shelltest::kConfig;
    const std::string extra = R"(
  <settings>
    <image-search-host>[server-url]/imgsearch</image-search-host>
    <recognition-host>[server-url]/older</recognition-host>
    <visual-search-host>[server-url]/visual</visual-search-host>
    <monument-host>[server-url]/monuments</monument-host>
  </settings>
  <scanning><messages>
    <encoding-image><title>Preparing photo</title><message>Encoding</message></encoding-image>
    <uploading-starting><title>Searching</title><message>Looking</message></uploading-starting>
  </messages></scanning>
</app-config>)";
    text.replace(text.rfind("</app-config>"), std::string("</app-config>").size(), extra);
    return text;
}

inline std::shared_ptr<platform::PixelData> photo(int width, int height) {
    return platform::PixelData::create(width, height, platform::Transparency::Opaque, 0xFF336699);
}

class PhotoHooks : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&transport);
        // The art app's switches.
        Index::USE_CAMFIND = false;
        Index::USE_CAMFIND_FIRST = false;
        Index::USE_CATCHOOM = true;
        MainLX::PHOTO_WORK_CLOCK = &workClock;

        controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
        ASSERT_TRUE(controller_);
        host.stage().addChild(controller_);
        prepared = ConfigDocument::prepare(photoConfig());
        ASSERT_TRUE(prepared);
        controller_->initConfig(prepared->root());
        controller_->resizeMe(640, 1136);
        Main::TOKEN = kServiceToken;
        show(PageId::GALLERY_HOME);
    }

    void TearDown() override {
        MainLX::PHOTO_WORK_CLOCK = nullptr;
        ShellFixture::TearDown();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().reset();
    }

    void pressCamera() {
        BMParams params;
        params.set("id", "12");
        controller().galleryHomePage()->dispatchEvent(
            BMEvent(BMEvent::POINTS_SELECT, std::move(params)));
    }

    // The camera button, a photo, and time for the delay, the slices and the answer.
    void takePhoto(int width = 800, int height = 600) {
        pressCamera();
        services.camera->choose(photo(width, height));
        host.advance(3000);
    }

    std::vector<platform::HttpExchange> searches() const {
        std::vector<platform::HttpExchange> found;
        for (const auto& exchange : transport.requests()) {
            if (exchange.url == kSearchUrl) found.push_back(exchange);
        }
        return found;
    }

    const std::string& bubbleState() { return controller().bubble()->state(); }
    bool bubbleShown() { return controller().bubble()->visible(); }

    platform::FakeHttpTransport transport;
    SteppingClock workClock;
};

}  // namespace phototest
