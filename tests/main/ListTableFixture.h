/*
 * Runs list screens on a headless stage with canned HTTP answers, so no socket is opened. SetUp()
 * clears the process-wide singletons before installing services, transport and design, since state
 * left by an earlier test would leak in. A test then queues answers on the transport, builds a
 * screen with make() and calls answer() to let virtual time pass. TearDown() takes the screens off
 * the stage first and then unhooks what they used.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/FlurryAnalytics.h"
#include "main/lx/IndexLX.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace listtable {

using platform::FakeHttpResponse;
using platform::JsonValue;

// Text that does not parse fails the test but still yields a default value, so the caller can go
// on without checking.
inline JsonValue json(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JsonValue();
}

// The lists on a headless stage, their requests answered by a fake transport.
class ListTable : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        IndexLX::resetState();
        auto made = platform::AppStorage::createTemporaryDirectory();
        ASSERT_TRUE(made);
        folder = *made;
        platform::AppStorage::setDirectoryOverride(folder);
        services = host.installServices();
        platform::HttpClient::instance().setTransport(&transport);
        ImagesLoader::reset();
        FlurryAnalytics::dropInstance();
        // Built again only after installServices(), so the instance starts with this test's
        // services; clear() then drops what was recorded up to here.
        FlurryAnalytics::getInstance();
        services.analytics->clear();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library is a singleton that outlives the test, so the design folder is read only
        // when an earlier test has not loaded it.
        if (!library.hasSymbol("MainLX"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        ShellClasses::addMissingSymbols(library);
    }
    void TearDown() override {
        for (const auto& shown : pages)
            if (auto holder = shown->parent()) holder->removeChild(*shown);
        pages.clear();
        ImagesLoader::reset();
        // The client outlives the fixture and was given a pointer to its transport member, so the
        // pointer must go before the member does.
        platform::HttpClient::instance().setTransport(nullptr);
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
        FlurryAnalytics::dropInstance();
        IndexLX::resetState();
        platform::AppStorage::setDirectoryOverride(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    template <typename T>
    std::shared_ptr<T> make(const std::string& symbol) {
        auto built = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_TRUE(built);
        host.stage().addChild(built);
        pages.push_back(built);
        built->init(640, 1136, 1136, 1);
        built->showMe();
        return built;
    }
    platform::XmlNode section(const std::string& xml) {
        documents.push_back(*platform::XmlDocument::parse(xml));
        return documents.back().root();
    }
    // The extra text goes in raw after the array, so it needs its own leading comma: page("",
    // ",\"total\":9") gives {"data":[],"total":9}.
    static std::string page(const std::string& elements, const std::string& extra = "") {
        return R"({"data":[)" + elements + "]" + extra + "}";
    }
    // Comma-separated records with consecutive ids: items(5, 2) gives ids 5 and 6, titled "Work 5"
    // and "Work 6". A count of 0 gives an empty string, which page() turns into an empty list.
    static std::string items(int from, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(from + i) +
                    R"(,"title":"Work )" + std::to_string(from + i) + R"("})";
        return text;
    }
    void answer() { host.advance(50); }

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    platform::FakeHttpTransport transport;
    std::filesystem::path folder;
    std::vector<platform::XmlDocument> documents;
    std::vector<std::shared_ptr<platform::DisplayObject>> pages;
};

}  // namespace listtable
