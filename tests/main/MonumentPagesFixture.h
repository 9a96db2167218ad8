/*
 * Gives page tests a stage, a set of generated pictures and a record of what was downloaded. A
 * test draws a picture with scene(), registers it with serve() or serveHeld() and then builds a
 * page with page(); the pictures the page asks for go through the shared HTTP client to the fake
 * transport. Pictures must be registered before the page asks for them. The client, the picture
 * loader and the design library are shared by the whole process, so the fixture clears the first
 * two before and after each test and loads the design only when it is missing.
 */
#pragma once

// The older guide's monument pages built from the app's design on the headless stage, with
// their pictures served through the picture cache on the fake HTTP transport.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/MonumentRecord.h"
#include "main/PhotoRecord.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "ui/ImagesLoader.h"

namespace monumenttest {

// The slash at the end belongs to it: serve() appends the bare name, and requested() cuts off
// exactly this length.
inline constexpr const char* kHost = "http://pictures.test/";

// A small photo-like picture: a sky in the given colour fading to white, a dark monument
// silhouette and a ground line, so snapshots read as photos.
inline std::shared_ptr<platform::PixelData> scene(int width, int height,
                                                  std::uint32_t sky = 0xFF4A7FB5) {
    auto pixels =
        platform::PixelData::create(width, height, platform::Transparency::Opaque, 0xFFFFFFFF);
    cairo_t* cr = cairo_create(pixels->surface());
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, height);
    // Takes the colour apart as 0xAARRGGBB and scales each part to 0..1 for cairo: 0xFF4A7FB5
    // gives red 74/255, about 0.29. The alpha byte is ignored.
    cairo_pattern_add_color_stop_rgb(fade, 0, ((sky >> 16) & 0xFF) / 255.0,
                                     ((sky >> 8) & 0xFF) / 255.0, (sky & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(fade, 1, 0.96, 0.93, 0.88);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be given up here.
    cairo_pattern_destroy(fade);
    cairo_set_source_rgb(cr, 0.18, 0.17, 0.2);
    const double w = width;
    const double h = height;
    cairo_move_to(cr, w * 0.3, h * 0.85);
    cairo_line_to(cr, w * 0.3, h * 0.45);
    cairo_line_to(cr, w * 0.5, h * 0.2);
    cairo_line_to(cr, w * 0.7, h * 0.45);
    cairo_line_to(cr, w * 0.7, h * 0.85);
    cairo_close_path(cr);
    cairo_fill(cr);
    // cairo_fill() has emptied the path, so this strip starts a new one. The colour is read only
    // at the next fill, which is why it can be set after the rectangle.
    cairo_rectangle(cr, 0, h * 0.85, w, h * 0.15);
    cairo_set_source_rgb(cr, 0.42, 0.5, 0.33);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The drawing went straight to the surface, so the pixel object has to be told that its
    // content changed.
    pixels->markDirty();
    return pixels;
}

inline std::string pngOf(const platform::PixelData& pixels) {
    auto bytes = platform::PngEncoder::encode(pixels);
    // Built from a range and not from a character pointer, so zero bytes inside the PNG don't end
    // the string.
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> jpegOf(const platform::PixelData& pixels) {
    return platform::JpegEncoder::encode(pixels, 90);
}

inline MonumentInfo info(std::string name, std::string location, std::string location2 = "",
                         std::string credits = "", std::string imagePath = "") {
    MonumentInfo made;
    made.name = std::move(name);
    made.location = std::move(location);
    made.location2 = std::move(location2);
    made.credits = std::move(credits);
    made.imagePath = std::move(imagePath);
    return made;
}

class MonumentPagesFixture : public ToolkitWidgetsFixture {
protected:
    // The client is reset before it gets this test's transport, so nothing left by an earlier test
    // can answer here.
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(&fake);
        ImagesLoader::reset();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library outlives a single test. One known symbol stands for the whole design folder,
        // which is then loaded only once.
        if (!library.hasSymbol("creditsPoint"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    }
    // Undoes the setup from the outside in: pages leave the stage and are let go, then the loader
    // and the client are cleared while the fake transport still exists, and the base fixture ends
    // last. A test may have removed a page itself, hence the check for a parent.
    void TearDown() override {
        for (const auto& page : placed)
            if (page->parent()) page->parent()->removeChild(*page);
        placed.clear();
        ImagesLoader::reset();
        platform::HttpClient::instance().reset();
        ToolkitWidgetsFixture::TearDown();
    }

    // Returns null if the symbol can't be built as T, so the caller has to check. The page is put
    // on the stage before init() and remembered for TearDown(). A visibleHeight below 1136 makes a
    // page that is only partly in view.
    template <typename T>
    std::shared_ptr<T> page(const std::string& symbol, double visibleHeight = 1136) {
        auto built = build<T>(symbol);
        if (!built) return nullptr;
        host->stage().addChild(built);
        placed.push_back(built);
        built->init(640, 1136, visibleHeight, 1);
        return built;
    }
    // Serves a picture at kHost + name, after delayMs; status other than 200 serves nothing.
    std::string serve(const std::string& name, const platform::PixelData& pixels,
                      double delayMs = 0, int status = 200) {
        const std::string url = kHost + name;
        auto response =
            platform::FakeHttpResponse::answer(status, status == 200 ? pngOf(pixels) : "");
        response.delayMs = delayMs;
        fake.on(url, response);
        return url;
    }
    // Serves a picture at kHost + name when the test releases it (fake.release), so pictures
    // arrive in the order the test gives.
    std::string serveHeld(const std::string& name, const platform::PixelData& pixels) {
        const std::string url = kHost + name;
        auto response = platform::FakeHttpResponse::answer(200, pngOf(pixels));
        response.held = true;
        fake.on(url, response);
        return url;
    }
    // Counts requests for exactly this address, failed ones included. A count of 1 after several
    // uses shows that the picture came from the cache.
    std::size_t downloadsOf(const std::string& url) const {
        std::size_t count = 0;
        for (const auto& exchange : fake.requests())
            if (exchange.url == url) ++count;
        return count;
    }
    std::vector<std::string> requested() const {
        std::vector<std::string> urls;
        for (const auto& exchange : fake.requests())
            urls.push_back(exchange.url.substr(std::string(kHost).size()));
        return urls;
    }
    void ms(double amount) { host->advance(amount); }
    // A part that doesn't exist counts as not shown, so tests can pass the result of a lookup
    // straight in.
    bool shown(const std::shared_ptr<platform::DisplayObject>& part) const {
        return part && part->visible();
    }
    std::filesystem::path outputFolder() const {
        auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::string reference(const std::string& name) const {
        return std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + name;
    }

    platform::FakeHttpTransport fake;
    // Shares ownership of each page made by page(), so TearDown() can still take it off the stage
    // after the test has dropped its own pointer.
    std::vector<std::shared_ptr<platform::DisplayObject>> placed;
};

}  // namespace monumenttest
