// The exhibit, event and artist pages opened through the controller against the demo server:
// frames on the virtual clock, the answers over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "demo/src/DemoServer.h"
#include "main/ConfigDocument.h"
#include "main/lx/PageId.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/net/HttpClient.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::JsonValue;

demo::DemoServer& demoServer() {
    static demo::DemoServer* server = [] {
        demo::DemoOptions options;
        options.dataDirectory = std::string(EASELRY_SOURCE_DIR) + "/demo/data";
        options.startDay = demo::CalendarDate::parse("2025-05-01");
        options.clock = [] { return std::string("2025-05-01 12:00:00"); };
        auto* made = new demo::DemoServer(options);
        EXPECT_TRUE(made->start()) << made->error();
        return made;
    }();
    return *server;
}

class DetailDemo : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        client = std::make_unique<httplib::Client>("127.0.0.1", demoServer().port());
        ASSERT_TRUE(client->Post("/__demo/reset"));
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().setLogHook([this](const std::string& line) {
            if (line.rfind("GET ", 0) == 0 || line.rfind("POST ", 0) == 0) sent.push_back(line);
        });
        // The shipped configuration, aimed at this demo server.
        std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
        std::stringstream text;
        text << file.rdbuf();
        const std::string config =
            std::regex_replace(text.str(), std::regex("<server>[^<]*</server>"),
                               "<server>" + demoServer().baseUrl() + "</server>");
        controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
        ASSERT_TRUE(controller_);
        host.stage().addChild(controller_);
        prepared = ConfigDocument::prepare(config);
        ASSERT_TRUE(prepared);
        controller_->initConfig(prepared->root());
        controller_->resizeMe(640, 1136);
        show(PageId::HOME);
    }
    void TearDown() override {
        platform::HttpClient::instance().reset();
        ShellFixture::TearDown();
    }

    // Frames until the condition holds, while the demo server answers on its own thread.
    bool waitFor(const std::function<bool()>& done) {
        for (int frame = 0; frame < 1500 && !done(); ++frame) {
            host.advance(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // A few frames more, for requests that should not happen.
    void idle(int frames = 40) {
        for (int frame = 0; frame < frames; ++frame) {
            host.advance(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string login(const std::string& email, const std::string& password) {
        auto answer =
            client->Post("/login/", httplib::Params{{"email", email}, {"password", password}});
        if (!answer) return {};
        auto parsed = JsonValue::parse(answer->body);
        return parsed ? (*parsed)["token"].asString() : std::string();
    }
    void inject(const std::string& fault) {
        ASSERT_TRUE(client->Post("/__demo/inject", fault, "application/json"));
    }
    JsonValue state(int user) {
        auto answer = client->Get("/__demo/state?user=" + std::to_string(user));
        auto parsed = answer ? JsonValue::parse(answer->body) : std::nullopt;
        return parsed ? (*parsed)["data"] : JsonValue();
    }
    bool liked(int user, int exhibit) {
        for (const auto& id : state(user)["liked_exhibits"].elements())
            if (id.asInt() == exhibit) return true;
        return false;
    }
    // The logged requests whose path starts with the prefix.
    std::vector<JsonValue> logged(const std::string& prefix) {
        std::vector<JsonValue> found;
        auto answer = client->Get("/__demo/log");
        auto parsed = answer ? JsonValue::parse(answer->body) : std::nullopt;
        if (!parsed) return found;
        JsonValue entries = (*parsed)["data"].isArray() ? (*parsed)["data"] : *parsed;
        for (const auto& entry : entries.elements()) {
            const std::string path = entry["path"].asString();
            if (path.rfind(prefix, 0) == 0) found.push_back(entry);
        }
        return found;
    }
    ExhibitInfo& exhibit() { return *controller().exhibitInfoPage(); }
    bool shown() { return !exhibit().title_txt->text().empty() && !exhibit().loading(); }
    void openExhibit(int id) {
        exhibit().setFromPage(PageId::HOME);
        controller().goExhibitInfoByID(JsonValue(id));
        ASSERT_TRUE(waitFor([&] { return shown(); })) << "exhibit " << id << " arrived";
        // The slide ends before the user taps.
        settle();
    }
    void tapPart(const platform::DisplayObject& part) {
        const platform::Rect bounds = part.getBounds(host.stage());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        host.pointerDown(x, y);
        host.advance(16);
        host.pointerUp(x, y);
        host.advance(16);
    }
    int visits() {
        int count = 0;
        for (const auto& call : services.analytics->calls())
            if (call.text == "exhibit-page-visit") ++count;
        return count;
    }

    // The requests the app started, as the HTTP log writes them ("GET url", "POST url form").
    std::size_t sentTo(const std::string& part) const {
        std::size_t count = 0;
        for (const auto& line : sent)
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }

    std::unique_ptr<httplib::Client> client;
    std::vector<std::string> sent;
};

TEST_F(DetailDemo, TheFirstSeedAccountLikesAndUnlikesExhibit101) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    openExhibit(101);
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(exhibit().title_txt->text(), "LIGHT AND MATTER");
    EXPECT_EQ(visits(), 1);
    EXPECT_TRUE(exhibit().liked()) << "the seed state: ann likes 101";
    EXPECT_TRUE(exhibit().removeFromMap_btn->visible()) << "101 is on one of ann's maps";

    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    EXPECT_FALSE(liked(42, 101));
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_TRUE(exhibit().liked());
    EXPECT_TRUE(liked(42, 101));
    const auto likes = logged("/exhibits/101/like");
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0]["method"].asString(), "POST");
    EXPECT_NE(likes[0].dump().find("token"), std::string::npos) << likes[0].dump();

    // The same URL again sends nothing and logs no second visit.
    controller().goHome(Direction::Back);
    settle();
    const std::size_t records = logged("/exhibits/101/").size();
    openExhibit(101);
    idle();
    EXPECT_EQ(logged("/exhibits/101/").size(), records);
    EXPECT_EQ(visits(), 1);
}

TEST_F(DetailDemo, ALikeRefusedOrDroppedRevertsTheButton) {
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    openExhibit(101);
    ASSERT_FALSE(exhibit().liked());
    inject(R"({"route":"exhibits/like-src","kind":"body","body":{"data":"error"},"count":1})");
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    // The HTTP library sends a request again once when a kept connection dies: two drops.
    inject(R"({"route":"exhibits/like-src","kind":"drop","count":2})");
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    EXPECT_FALSE(liked(43, 101));
}

TEST_F(DetailDemo, ARemovalReachesTheMapPage) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    // The map page was left on My maps (the tab set alone: no load).
    controller().mapPage()->gtabs_mc->setId(2);
    openExhibit(101);
    ASSERT_TRUE(exhibit().removeFromMap_btn->visible());
    tapPart(*exhibit().removeFromMap_btn);
    ASSERT_TRUE(waitFor([&] { return exhibit().addToMap_btn->visible(); }));
    EXPECT_FALSE(exhibit().removeFromMap_btn->visible());
    EXPECT_TRUE(controller().mapPage()->needsUpdate()) << "My maps reloads when shown again";
    for (const auto& map : state(42)["maps"].elements())
        for (const auto& id : map["exhibits"].elements())
            EXPECT_NE(id.asInt(), 101);
}

TEST_F(DetailDemo, AnEventShowsAndSendsNoExhibitAction) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    controller().goEventInfoByID(JsonValue(701));
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    EXPECT_TRUE(exhibit().isEvent());
    EXPECT_EQ(exhibit().title_txt->text(), "ARTIST TALK: MARA QUELL");
    EXPECT_EQ(visits(), 1);
    tapPart(*exhibit().like_btn);
    idle();
    EXPECT_TRUE(logged("/exhibits/701/").empty());
}

TEST_F(DetailDemo, ElevenDroppedRequestsLeaveTheFailureLookThenTheSameExhibitSendsNothing) {
    // The HTTP library may send a request again on a kept connection that dies, so the server
    // drops more than eleven; the page itself sends eleven.
    inject(R"({"route":"exhibits/point-src","kind":"drop","count":40})");
    exhibit().setFromPage(PageId::HOME);
    controller().goExhibitInfoByID(JsonValue(101));
    ASSERT_TRUE(waitFor([&] { return sentTo("/exhibits/101/") == 11; }));
    idle(80);
    EXPECT_EQ(sentTo("/exhibits/101/"), 11u);
    EXPECT_GE(logged("/exhibits/101/").size(), 11u);
    EXPECT_EQ(exhibit().preloader_mc->currentFrame(), 2);
    EXPECT_FALSE(exhibit().bpanel_mc->visible());
    controller().backClick();
    settle();
    ASSERT_TRUE(client->Delete("/__demo/inject"));
    controller().goExhibitInfoByID(JsonValue(101));
    idle();
    EXPECT_EQ(sentTo("/exhibits/101/"), 11u) << "the same URL again sends nothing";
    EXPECT_EQ(exhibit().preloader_mc->currentFrame(), 2);
}

TEST_F(DetailDemo, LoggingOutAndInAsTheSecondAccountShowsTheirOwnState) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openExhibit(101);
    ASSERT_TRUE(exhibit().liked());
    controller().goRegistration(LogOut::Yes);
    settle();
    IndexLX::TOKEN.clear();
    EXPECT_FALSE(exhibit().liked()) << "nothing of ann stays on the page";
    EXPECT_TRUE(exhibit().title_txt->text().empty());
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    BMParams done;
    done.set("finished", JsonValue(true));
    controller().registrationCompleted(done);
    settle();
    openExhibit(101);
    EXPECT_FALSE(exhibit().liked());
    EXPECT_TRUE(exhibit().addToMap_btn->visible());
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_TRUE(liked(43, 101));
    EXPECT_TRUE(liked(42, 101)) << "ann's like is untouched";
}

TEST_F(DetailDemo, Artist201ItsWorksAndBack) {
    openExhibit(101);
    BMParams artist;
    artist.set("artist", JsonValue(201));
    controller().exhibitInfoPointSelect(artist);
    settle();
    ArtistInfo& page = *controller().artistInfoPage();
    ASSERT_TRUE(waitFor([&] { return !page.title_txt->text().empty() && !page.loading(); }));
    EXPECT_EQ(controller().hscroll(), PageId::ARTIST_INFO);
    EXPECT_EQ(page.title_txt->text(), "MARA QUELL");
    EXPECT_EQ(page.date_txt->text(), "2 Jun, 1971");
    ASSERT_TRUE(page.panelBtn0->visible());
    tapPart(*page.panelBtn0);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::WORKS);
    EXPECT_EQ(controller().worksPage()->configuration().childText("artist-id"), "201");
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::ARTIST_INFO);
    EXPECT_EQ(page.title_txt->text(), "MARA QUELL") << "the artist page keeps what it shows";
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(exhibit().title_txt->text(), "LIGHT AND MATTER");
}

// Headless pictures of the pages as a user sees them, with the top bar over them.
class DetailSnapshots : public DetailDemo {
protected:
    void snap(const std::string& name) {
        controller().topBar()->showMe();
        settle();
        const std::string path = std::string(EASELRY_BINARY_DIR) + "/" + name + ".png";
        ASSERT_TRUE(host.snapshot(path));
        std::cout << "snapshot: " << path << "\n";
        const auto& frame = host.frame();
        EXPECT_EQ(frame.pixel(8, 700) & 0xFFFFFF, 0xFFFFFFu) << "the page is white";
    }
};

TEST_F(DetailSnapshots, TheExhibitPageLiked) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openExhibit(101);
    ASSERT_TRUE(waitFor([&] { return exhibit().picture() != nullptr; }));
    ASSERT_TRUE(exhibit().liked());
    snap("exhibit-page-liked");
    // The heart of the bottom bar is the accent.
    auto icon = platform::findChild(*exhibit().like_btn, "icon_mc");
    const platform::Point heart = icon->localToGlobal({22, 26});
    EXPECT_EQ(host.frame().pixel(static_cast<int>(heart.x), static_cast<int>(heart.y)) & 0xFFFFFF,
              0xF15B29u);
}

TEST_F(DetailSnapshots, AnEvent) {
    controller().goEventInfoByID(JsonValue(701));
    ASSERT_TRUE(waitFor([&] { return shown() && exhibit().picture() != nullptr; }));
    snap("event-page");
}

TEST_F(DetailSnapshots, TheArtistPage) {
    controller().artistInfoPage()->setFromPage(PageId::HOME);
    BMParams artist;
    artist.set("artist", JsonValue(201));
    openExhibit(101);
    controller().exhibitInfoPointSelect(artist);
    ArtistInfo& page = *controller().artistInfoPage();
    ASSERT_TRUE(waitFor([&] { return !page.title_txt->text().empty() && page.picture(); }));
    snap("artist-page");
}

TEST_F(DetailSnapshots, TheFailureLook) {
    inject(R"({"route":"exhibits/point-src","kind":"drop","count":40})");
    exhibit().setFromPage(PageId::HOME);
    controller().goExhibitInfoByID(JsonValue(101));
    ASSERT_TRUE(waitFor([&] { return sentTo("/exhibits/101/") == 11; }));
    idle(60);
    ASSERT_EQ(exhibit().preloader_mc->currentFrame(), 2);
    snap("exhibit-page-failed");
}

}  // namespace
