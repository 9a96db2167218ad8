#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/BMEvent.h"
#include "main/lx/ArtistInfo.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/WorkInfo.h"
#include "platform/data/JsonValue.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/support/EventRecorder.h"

namespace detailtest {

constexpr const char* kRecordUrl = "http://demo.test/exhibits/101/";
constexpr const char* kPictureUrl = "http://demo.test/img/ex101.jpg";
constexpr const char* kLikeUrl = "http://demo.test/exhibits/[id]/like/";
constexpr const char* kUnlikeUrl = "http://demo.test/exhibits/[id]/unlike/";
constexpr const char* kAddUrl = "http://demo.test/exhibits/[id]/add-to-map/";
constexpr const char* kRemoveUrl = "http://demo.test/exhibits/[id]/remove-from-map/";

// The exhibit record of the wire contract's example, as an answer.
std::string exhibitAnswer(const std::string& changes = "{}");
std::string artistAnswer(const std::string& changes = "{}");
constexpr const char* kWorkUrl = "http://demo.test/artworks/501/";
constexpr const char* kWorkPictureUrl = "http://demo.test/img/aw501.jpg";
std::string workAnswer(const std::string& changes = "{}");
// The controller's source of the artwork page for kWorkUrl, id 501, with the changes set.
platform::JsonValue workSource(const std::string& changes = "{}");
// An answer with `data` = the object given.
std::string answerWith(const platform::JsonValue& data, int code = 200);
platform::JsonValue json(const std::string& text);

// A 640 x 1136 headless stage on the virtual clock with the real design files, headless device
// services, analytics from a fresh session and HTTP on a scripted transport.
class DetailPageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page built from its design symbol, on the stage and laid out for the screen.
    template <typename T>
    std::shared_ptr<T> makePage(const char* symbol);
    std::shared_ptr<ExhibitInfo> exhibitPage();
    std::shared_ptr<ArtistInfo> artistPage();
    std::shared_ptr<WorkInfo> workPage(const char* symbol = "WorkInfo");

    void serve(const std::string& url, const std::string& body, int status = 200, int times = 0);
    void servePicture(const std::string& url, int width, int height);
    // Lets answers arrive and animations run.
    void settle(double ms = 200) { host.advance(ms); }
    // Press and release at one stage point, with the given travel between them.
    void tap(double x, double y, double travelY = 0);
    // The centre of a part in stage coordinates.
    platform::Point centreOf(const platform::DisplayObject& part);
    void tapPart(const platform::DisplayObject& part);
    // Keeps every "point-select", "need-to-login" and "map-loaded" the page reports.
    void record(platform::EventDispatcher& page);
    struct Report {
        std::string type;
        BMParams params;
    };
    std::vector<Report> reports;
    // The reports of one type, each as BMParams::describe shows it.
    std::vector<std::string> reportsOf(const std::string& type) const;
    // The exchanges sent so far whose URL starts with the prefix.
    std::vector<platform::HttpExchange> requestsTo(const std::string& prefix) const;
    // The event names logged so far.
    std::vector<std::string> loggedEvents() const;

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    platform::FakeHttpTransport fake;
};

}  // namespace detailtest
