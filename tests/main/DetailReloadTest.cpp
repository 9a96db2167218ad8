// A detail page whose load failed loads again when the user opens the same record again, on
// each page that opens a record by its URL, for each way a load fails.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/net/FakeHttpResponse.h"
#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

// The four ways a record is opened. The first three share the ExhibitInfo class and Artwork uses
// WorkInfo, which is why the fixture keeps two page pointers.
enum class Page { Exhibit, Event, Artist, Artwork };

struct PageCase {
    const char* name;
    Page page;
    const char* url;
};

struct FailureCase {
    const char* name;
    platform::FakeHttpResponse response;
    // How many requests answer this way before the record comes through.
    int times;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

const PageCase kPages[] = {
    {"Exhibit", Page::Exhibit, kRecordUrl},
    {"Event", Page::Event, kRecordUrl},
    {"Artist", Page::Artist, "http://demo.test/artists/201/"},
    {"Artwork", Page::Artwork, kWorkUrl},
};

// A 500 status and an unreadable body fail the load after one request, whereas a dropped
// connection is repeated by the page itself. That is why only the last case has to answer many
// requests with the failure before the record may come through.
const FailureCase kFailures[] = {
    {"Status500", platform::FakeHttpResponse::answer(500, R"({"code":500,"data":null})"), 1},
    {"NotJson", platform::FakeHttpResponse::answer(200, "<html>busy</html>"), 1},
    // The first request and its ten repeats.
    {"DroppedPastTheRepeats",
     platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "drop"),
     static_cast<int>(Home::LOAD_MAX_ATTEMPTS) + 1},
};

class DetailReload : public DetailPageFixture,
                     public ::testing::WithParamInterface<std::tuple<PageCase, FailureCase>> {
protected:
    // Makes the page of the case, serving its record behind the failure.
    void makePage(const PageCase& c, const FailureCase& failure) {
        const Page kind = c.page;
        // The good answer is registered first and the failure over it for a limited number of
        // requests. Once those are used up, the record answers.
        serve(c.url, kind == Page::Artist    ? artistAnswer()
                     : kind == Page::Artwork ? workAnswer()
                                             : exhibitAnswer());
        fake.on(c.url, failure.response, failure.times);
        if (kind == Page::Artwork) {
            work_ = workPage();
            return;
        }
        exhibit_ = kind == Page::Artist ? artistPage() : exhibitPage();
        exhibit_->setIsEvent(kind == Page::Event);
    }
    // Only one of the two pointers is set by makePage, and it decides how the page is opened. The
    // settle is long enough for the repeats of a dropped load to run out.
    void open(const PageCase& c) {
        if (work_)
            work_->build(workSource());
        else
            exhibit_->build(c.url);
        settle(400);
    }
    std::string title() const {
        return work_ ? work_->name_txt->text() : exhibit_->title_txt->text();
    }

    std::shared_ptr<ExhibitInfo> exhibit_;
    std::shared_ptr<WorkInfo> work_;
};

// Opens the same record three times. For the dropped connection the request count goes 11, 12, 12:
// the failed load with its repeats, the one that succeeds, and none for a record already shown.
TEST_P(DetailReload, TheSameRecordOpenedAgainAfterAFailureLoadsAndShows) {
    const auto& [c, failure] = GetParam();
    const auto failed = static_cast<std::size_t>(failure.times);
    makePage(c, failure);

    open(c);
    ASSERT_EQ(requestsTo(c.url).size(), failed);
    EXPECT_EQ(title(), "") << "the failed load shows nothing";

    open(c);
    EXPECT_EQ(requestsTo(c.url).size(), failed + 1);
    EXPECT_NE(title(), "") << "the second opening shows the record";

    open(c);
    EXPECT_EQ(requestsTo(c.url).size(), failed + 1) << "a shown record is kept";
}

// Pairs every page with every failure, four by three, under joined names such as
// "ExhibitStatus500".
INSTANTIATE_TEST_SUITE_P(Cases, DetailReload,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The counterpart of the retry: a load that has neither failed nor finished still owns its URL, so
// opening it again waits for the first request.
TEST_F(DetailPageFixture, ARecordStillOnItsWayIsNotAskedForTwice) {
    platform::FakeHttpResponse hanging;
    hanging.ending = platform::FakeHttpResponse::Ending::Hang;
    fake.on(kRecordUrl, hanging);
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    page->build(kRecordUrl);
    settle();
    EXPECT_EQ(requestsTo(kRecordUrl).size(), 1u);
    EXPECT_TRUE(page->loading());
}

}  // namespace
}  // namespace detailtest
