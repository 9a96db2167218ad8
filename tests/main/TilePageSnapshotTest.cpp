// A scrolling page of picture tiles, fed by the demo server's pictures over real HTTP on
// 127.0.0.1, drawn headless in the middle of a throw.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <httplib.h>
#include "platform/data/JsonValue.h"
#include "tests/main/SharedDemoServer.h"
#include "tests/main/TilePage.h"
#include "tests/main/ToolkitTestSupport.h"
#include "tests/support/ImageCompare.h"

namespace {

using tilepage::TilePage;

demo::DemoServer& demoServer() {
    return demotest::sharedDemoServer();
}

// The artworks of the demo's first list pages: picture address and title.
std::vector<TilePage::Item> demoArtworks(std::size_t wanted) {
    httplib::Client client("127.0.0.1", demoServer().port());
    std::vector<TilePage::Item> items;
    for (int page = 1; page <= 5 && items.size() < wanted; ++page) {
        auto answer = client.Get("/home/artworks/?page=" + std::to_string(page));
        if (!answer || answer->status != 200) break;
        auto json = platform::JsonValue::parse(answer->body);
        if (!json) break;
        for (const auto& item : (*json)["data"].elements()) {
            std::string url = item["image"]["src"].asString();
            if (!url.empty() && items.size() < wanted)
                items.push_back({url, item["title"].asString()});
        }
    }
    return items;
}

class TilePageSnapshotTest : public toolkittest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The real transport: the pictures come from the demo server.
        platform::HttpClient::instance().setTransport(nullptr);
    }
    // Frames on the virtual clock; each first waits for the downloads out (the host settles).
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) {
            host->step();
        }
        return done();
    }
};

TEST_F(TilePageSnapshotTest, APageOfDemoPicturesMidScroll) {
    auto items = demoArtworks(30);
    ASSERT_GE(items.size(), 8u) << "the demo server lists artworks with pictures";
    host = std::make_unique<platform::HeadlessHost>(640, 1136);
    auto page = std::make_shared<TilePage>(items);
    host->stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    page->loadTiles();
    ASSERT_TRUE(waitFor([&] { return page->loadedCount() == static_cast<int>(items.size()); }))
        << page->loadedCount() << " of " << items.size() << " pictures arrived";
    host->advance(200);

    // A flick upwards, then the frame a tenth of a second into the throw.
    host->pointerDown(320, 900);
    for (int i = 1; i <= 6; ++i) {
        host->advance(16);
        host->pointerMove(320, 900 - 45 * i);
    }
    host->pointerUp(320, 630);
    host->advance(100);

    auto bounds = page->verticalBounds();
    EXPECT_LT(page->contentY(), -200) << "scrolled well down";
    EXPECT_GT(page->contentY(), bounds.lower) << "not yet at the far end";
    std::string path = std::string(EASELRY_BINARY_DIR) + "/tile-page-mid-scroll.png";
    ASSERT_TRUE(host->snapshot(path));

    // Every tile shows a picture, not its placeholder, and the page around them is white.
    for (const auto& tile : page->tiles) {
        ASSERT_TRUE(tile->imageBitmap());
        EXPECT_EQ(tile->imageBitmap()->pixelData()->width(), TilePage::TILE_WIDTH);
    }
    const auto& frame = host->frame();
    EXPECT_EQ(frame.pixel(8, 600) & 0xFFFFFF, 0xFFFFFFu) << "the margin is the page's white";
    std::cout << "snapshot: " << path << "\n";
}

// The page at rest once every picture has faded in: the cover cuts made on the picture pool
// keep the look of the committed reference.
TEST_F(TilePageSnapshotTest, APageOfDemoPhotosAtRestKeepsItsLook) {
    auto items = demoArtworks(8);
    ASSERT_GE(items.size(), 8u) << "the demo server lists artworks with pictures";
    host = std::make_unique<platform::HeadlessHost>(640, 1136);
    auto page = std::make_shared<TilePage>(items);
    host->stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    page->loadTiles();
    ASSERT_TRUE(waitFor([&] { return page->loadedCount() == static_cast<int>(items.size()); }))
        << page->loadedCount() << " of " << items.size() << " pictures arrived";
    host->advance(1000);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(),
        std::string(EASELRY_SOURCE_DIR "/tests/main/references/tile-page-photos.png")));
}

}  // namespace
