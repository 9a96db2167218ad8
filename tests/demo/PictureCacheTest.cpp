/*
 * Tests a picture cache with a byte limit by itself, then the drawing of pictures behind the
 * running demo server. The cache tests hand get() a key and a drawing function, and tell what was
 * kept by whether that function ran. The server tests send requests from several threads, or
 * upload pictures, and compare the bytes that come back with pictures encoded directly or with the
 * bytes uploaded.
 */
#include <latch>
#include <thread>

#include "demo/src/PictureCache.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

TEST(PictureCacheTest, HoldsNoMoreBytesThanItsCapacityAndForgetsTheLeastRecentFirst) {
    // Three pictures of 300 bytes make 900 and fit; a fourth would make 1200, so keeping it means
    // dropping one.
    PictureCache cache(1000);
    int drawn = 0;
    auto picture = [&](char fill) {
        return [&drawn, fill] {
            ++drawn;
            return std::string(300, fill);
        };
    };
    cache.get("a", picture('a'));
    cache.get("b", picture('b'));
    cache.get("c", picture('c'));
    EXPECT_EQ(cache.get("a", picture('x')), std::string(300, 'a'));  // served, and now recent
    cache.get("d", picture('d'));                                    // b has to go
    EXPECT_LE(cache.bytes(), 1000u);
    EXPECT_EQ(cache.count(), 3u);
    // One drawing each for a, b, c and d: the second request for a did not run its function.
    EXPECT_EQ(drawn, 4);
    // The read of a before d was added saved it from being dropped, so the count stays at 4; b was
    // dropped and is drawn again as the fifth.
    cache.get("a", picture('x'));
    EXPECT_EQ(drawn, 4);
    cache.get("b", picture('b'));
    EXPECT_EQ(drawn, 5);
    // Larger than the whole cache: served, never kept.
    EXPECT_EQ(cache.get("huge", [] { return std::string(2000, 'h'); }).size(), 2000u);
    EXPECT_LE(cache.bytes(), 1000u);
    // A failed drawing is not kept either.
    EXPECT_EQ(cache.get("failed", [] { return std::string(); }), "");
    // This function runs only because the empty result before it was not kept.
    EXPECT_EQ(cache.get("failed", [] { return std::string("drawn"); }), "drawn");
}

TEST(PictureCacheTest, DrawsOutsideItsLockSoOtherPicturesAreServedMeanwhile) {
    PictureCache cache;
    cache.get("ready", [] { return std::string("ready"); });
    // While one picture is being drawn, another request reads and fills the cache.
    std::string outer = cache.get("slow", [&] {
        // Both requests run inside the drawing of "slow", on the same thread, so a plain lock held
        // during drawing would block here for good. The function given for "ready" returns
        // nothing, so that text can only come from the cache.
        return cache.get("ready", [] { return std::string(); }) +
               cache.get("other", [] { return std::string("+other"); });
    });
    EXPECT_EQ(outer, "ready+other");
}

class PictureDrawingTest : public DemoTest {};

TEST_F(PictureDrawingTest, RequestsForPicturesAreDrawnInParallelAndAlikeToOneAtATime) {
    constexpr int kClients = 4;
    std::vector<std::string> targets;
    for (int i = 0; i < kClients; ++i)
        targets.push_back("/img/a" + std::to_string(540 + i) + "-full.jpg?w=1400&h=1050");
    // The mark is shared by the whole process, so drawings of earlier tests would count without
    // this reset.
    PictureMaker::resetMostDrawnAtOnce();
    std::vector<std::string> together(kClients);
    // Holds each client until all four have arrived. Without it the first picture could be
    // finished before the last is asked for, and nothing would overlap.
    std::latch start(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(60);
            start.arrive_and_wait();
            // Each thread writes its own element, so no lock is needed. A failed request leaves it
            // empty, and the comparison after the joins reports that.
            if (auto result = client.Get(targets[std::size_t(i)]))
                together[std::size_t(i)] = result->body;
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_GT(PictureMaker::mostDrawnAtOnce(), 1);
    // Each thread lays out its labels with a font map of its own: the same bytes as alone.
    PictureIndex index(*server().services().catalogue, server().services().users);
    for (int i = 0; i < kClients; ++i) {
        auto picture = index.find("a" + std::to_string(540 + i) + "-full.jpg");
        ASSERT_TRUE(picture);
        // The size has to equal the w and h in the targets, or the encoded bytes could not match.
        PictureIndex::resize(*picture, 1400, 1050);
        EXPECT_EQ(together[std::size_t(i)], PictureMaker::encode(*picture))
            << targets[std::size_t(i)];
    }
}

TEST_F(PictureDrawingTest, ANewAvatarReplacesTheLastUnderANewName) {
    std::string ann = annToken();
    auto upload = [&](const std::string& picture) {
        httplib::MultipartFormDataItems items{{"avatar", picture, "cam.jpg", "image/jpeg"},
                                              {"token", ann, "", ""}};
        return json(client_->Post("/api/me/avatar/", items))["data"].get<std::string>();
    };
    std::string first = get("/img/a501.jpg?w=64&h=64")->body;
    std::string second = get("/img/a502.jpg?w=64&h=64")->body;
    std::string firstUrl = upload(first), secondUrl = upload(second);
    std::string prefix = server().baseUrl();
    EXPECT_EQ(firstUrl, prefix + "/img/u42-v2.jpg");
    EXPECT_EQ(secondUrl, prefix + "/img/u42-v3.jpg");
    // The two uploads hold different pictures, so equal bytes show that the newer one is served.
    EXPECT_EQ(get("/img/u42-v3.jpg")->body, second);
    EXPECT_EQ(get("/img/u42-v2.jpg")->status, 404);
    std::size_t kept = server().services().users.read([](const UserTable& table) {
        std::size_t count = 0;
        // rfind with position 0 matches only at the start of the name; the comparison adds 1 or 0
        // to the count.
        for (const auto& [name, bytes] : table.uploads)
            count += name.rfind("u42-", 0) == 0;
        return count;
    });
    EXPECT_EQ(kept, 1u);
}

}  // namespace
}  // namespace demo::testing
