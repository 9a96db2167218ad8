// The gallery information page: the contact rows and their stacking, the paid and unpaid
// layouts, the visited state, and what each row does when tapped.
#include <gtest/gtest.h>

#include <ostream>

#include "main/lx/GalleryInfo.h"
#include "main/lx/MapLX.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/device/EmailComposer.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/ImageCompare.h"

namespace detailtest {
namespace {

using platform::JsonValue;

// showing() serves this address and the document's point-src names it, so both must come from one
// string. Its 3 is also the id of the record served below.
constexpr const char* kGalleryUrl = "http://demo.test/galleries/3/";

// The gallery record of the wire contract's example.
std::string galleryAnswer(const std::string& changes = "{}") {
    // The defaults describe a paid, unvisited gallery with four filled contact rows, so a test
    // names just the fields it wants different.
    JsonValue record = json(R"({"id":3,"title":"North Hall Gallery",
        "image":{"src":"http://demo.test/img/g3.jpg"},
        "description":"<p>Contemporary painting on the harbour since 1998.</p>",
        "address":"12 Quay Street, Harbour City","phone":"+1 555 0142",
        "email":"hello@northhall.example","website":"https://northhall.example",
        "visited":0,"paid":1})");
    // Changes are laid over the defaults field by field. A null in the changes replaces the value
    // instead of removing the key, so the cases called "missing" reach the page as a null field.
    for (const auto& [key, value] : json(changes).members())
        record.set(key, value);
    return answerWith(record);
}

// Holds the page's settings document and the steps for bringing a page up. Tests that must act
// between making and building the page go through makePage() themselves instead of showing().
class GalleryPage : public DetailPageFixture {
protected:
    void SetUp() override {
        DetailPageFixture::SetUp();
        // The message carries the placeholder twice on purpose: the email test needs a second one
        // to show that a single occurrence is filled in.
        document = platform::XmlDocument::parse(
            std::string("<gallery-info><point-src>") + kGalleryUrl +
            "</point-src><email><subject>A gallery worth a visit</subject>"
            "<message>Look: [gallery-info] [gallery-info]</message></email></gallery-info>");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // dereference document without checking it again.
        ASSERT_TRUE(document);
    }
    // Serves the answer before build() asks for it, then lets the load finish. Recording starts
    // after settle(), so what a test counts in reports comes from its own taps and not from the
    // loading.
    std::shared_ptr<GalleryInfo> showing(const std::string& changes = "{}") {
        serve(kGalleryUrl, galleryAnswer(changes));
        auto page = makePage<GalleryInfo>("GalleryInfo");
        page->reset();
        page->build(document->root());
        settle();
        record(*page);
        return page;
    }
    // Reads the text a row shows from its "txt" child. A row that is no container, or has no such
    // field, gives an empty string, so the caller's check fails instead of a null pointer being
    // followed.
    static std::string label(const platform::DisplayObject& row) {
        auto* holder = dynamic_cast<const platform::Container*>(&row);
        auto text = holder ? platform::child<platform::TextField>(*holder, "txt") : nullptr;
        return text ? text->text() : "";
    }
    // The list grows over the whole test, so a later tap that opens nothing shows as an unchanged
    // size.
    std::vector<std::string> opened() const { return services.urlOpener->opened(); }

    std::optional<platform::XmlDocument> document;
};

struct RowsCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup. Without it a failing case would be
    // printed as the raw bytes of the struct, pointers included.
    friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
    const char* changes;
    // Visible rows in order, each as its index 0 (address) to 3 (website).
    std::vector<int> rows;
};

class GalleryRows : public GalleryPage, public ::testing::WithParamInterface<RowsCase> {};

// Hidden rows take no space, while the two lower buttons and the description stay at fixed heights
// however many rows show.
TEST_P(GalleryRows, RowsStackFromTheFirstRowsPlaceAndTheButtonsKeepTheirs) {
    auto page = showing(GetParam().changes);
    const std::shared_ptr<platform::DisplayObject> rows[] = {page->btn0, page->btn1, page->btn2,
                                                             page->btn3};
    const double top = 110;
    // Walks the expected stack. A hidden row is skipped before y moves on: with only a website,
    // rows 0 to 2 add nothing and btn3 is expected at 110 itself. With phone and website, btn3 is
    // expected at 110 plus the phone row's height plus BUTTONS_DY.
    double y = top;
    std::vector<int> shown;
    for (int at = 0; at < 4; ++at) {
        if (!rows[at]->visible()) continue;
        shown.push_back(at);
        EXPECT_DOUBLE_EQ(rows[at]->y(), y) << "row " << at;
        y += rows[at]->height() + GalleryInfo::BUTTONS_DY;
    }
    EXPECT_EQ(shown, GetParam().rows);
    EXPECT_DOUBLE_EQ(page->btn5->y(), 400);
    EXPECT_DOUBLE_EQ(page->btn4->y(), 531);
    EXPECT_DOUBLE_EQ(page->info_txt->y(), 619);
}

// Empty text and null both hide a row. The last case leaves phone and website at their defaults,
// so rows 1 and 3 remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryRows,
    ::testing::Values(
        RowsCase{"all_four", "{}", {0, 1, 2, 3}},
        RowsCase{"only_a_website",
                 R"({"address":"","phone":null,"email":"","website":"https://x.example"})",
                 {3}},
        RowsCase{"none", R"({"address":"","phone":"","email":"","website":""})", {}},
        RowsCase{"missing_fields_hide_too", R"({"address":null,"email":null})", {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// setPaidFirst is what the page is told before it is built, and home is the expected outcome for
// both paid() and the home button.
struct PaidCase {
    const char* name;
    friend void PrintTo(const PaidCase& c, std::ostream* os) { *os << c.name; }
    const char* changes;
    bool setPaidFirst;
    bool home;
};

class GalleryPaid : public GalleryPage, public ::testing::WithParamInterface<PaidCase> {};

// The loaded record overrides an earlier setPaid(): told true and then given paid 0 or null, the
// page ends up unpaid. The page is built by hand here because setPaid() has to come between making
// and building it.
TEST_P(GalleryPaid, TheHomeButtonFollowsTheRecordAndTheDescriptionStaysPut) {
    serve(kGalleryUrl, galleryAnswer(GetParam().changes));
    auto page = makePage<GalleryInfo>("GalleryInfo");
    page->setPaid(GetParam().setPaidFirst);
    page->build(document->root());
    settle();
    EXPECT_EQ(page->btn5->visible(), GetParam().home);
    EXPECT_EQ(page->paid(), GetParam().home);
    // Without the home button, btn4 moves up from 531 to 400, the place btn5 has on a paid page.
    // The description does not follow it and stays at 619.
    EXPECT_DOUBLE_EQ(page->btn4->y(), GetParam().home ? 531 : 400);
    EXPECT_DOUBLE_EQ(page->info_txt->y(), 619);
    // The panel's background must reach at least 20 below the end of the description, whose height
    // depends on its text.
    EXPECT_GE(page->panelBg_mc->height(), page->info_txt->y() + page->info_txt->height() + 20);
}

// The number 1 and the text "1" both count as paid, but 2 does not, so the field is not read as a
// plain truth value.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryPaid,
    ::testing::Values(PaidCase{"paid_number", R"({"paid":1})", false, true},
                      PaidCase{"paid_text", R"({"paid":"1"})", false, true},
                      PaidCase{"not_paid_after_set_paid_true", R"({"paid":0})", true, false},
                      PaidCase{"paid_missing", R"({"paid":null})", true, false},
                      PaidCase{"paid_two_is_not_paid", R"({"paid":2})", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct VisitedCase {
    const char* name;
    friend void PrintTo(const VisitedCase& c, std::ostream* os) { *os << c.name; }
    const char* changes;
    bool visited;
};

class GalleryVisited : public GalleryPage, public ::testing::WithParamInterface<VisitedCase> {};

TEST_P(GalleryVisited, AVisitedGalleryHasNoVisitButton) {
    auto page = showing(GetParam().changes);
    EXPECT_EQ(page->visited(), GetParam().visited);
    EXPECT_EQ(page->btn4->visible(), !GetParam().visited);
}

// The record may say visited as a boolean or as a number, and null counts as not visited.
INSTANTIATE_TEST_SUITE_P(Cases, GalleryVisited,
                         ::testing::Values(VisitedCase{"true", R"({"visited":true})", true},
                                           VisitedCase{"one", R"({"visited":1})", true},
                                           VisitedCase{"zero", R"({"visited":0})", false},
                                           VisitedCase{"false", R"({"visited":false})", false},
                                           VisitedCase{"missing", R"({"visited":null})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GalleryPage, MarkVisitedActsOnlyForTheGalleryShown) {
    auto page = showing();
    // The centre is taken while the button is still visible, so that the last tap lands where the
    // button was.
    const platform::Point visit = centreOf(*page->btn4);
    // The page shows gallery 3, so a visit marked for gallery 4 must change neither the button nor
    // the state.
    page->markVisited(4);
    EXPECT_TRUE(page->btn4->visible());
    EXPECT_FALSE(page->visited());
    page->markVisited(3);
    EXPECT_FALSE(page->btn4->visible());
    EXPECT_TRUE(page->visited());
    // A visited record reports no visit.
    tap(visit.x, visit.y);
    EXPECT_TRUE(reportsOf("point-select").empty());
}

TEST_F(GalleryPage, ALongAddressIsCutAndItsTouchAreaKeepsItsWidth) {
    auto shortPage = showing();
    auto shortHit = platform::findChild(*shortPage->btn0, "hit");
    // The width is copied from a page with the short default address, to compare with the long
    // one. That page then leaves the stage before the second is made.
    const double shortWidth = shortHit->width();
    host.stage().removeChild(*shortPage);
    auto page = showing(
        R"({"address":"1200 Long Harbour Embankment Road, Old Quarter, Harbour City, North Coast"})");
    const std::string text = label(*page->btn0);
    // Guards the next line: with fewer than three characters, size() - 3 would wrap round to a
    // huge position and substr would throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    EXPECT_DOUBLE_EQ(platform::findChild(*page->btn0, "hit")->width(), shortWidth);
}

TEST_F(GalleryPage, ASecondBuildWithoutResetLoadsNothing) {
    auto page = showing();
    // Compared after the second build instead of a fixed count, so the test holds however many
    // requests the first load made. The visit must also be logged just once.
    const std::size_t sent = requestsTo(kGalleryUrl).size();
    page->build(document->root());
    settle();
    EXPECT_EQ(requestsTo(kGalleryUrl).size(), sent);
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"gallery-info-visit"});
}

TEST_F(GalleryPage, TheRowsReportOrOpenOutside) {
    // Letters, spaces and brackets drop out of the number while the plus before the first digit
    // stays, which gives tel:+15550142.
    auto page = showing(R"({"phone":"Call +1 (555) 0142 now"})");
    tapPart(*page->btn0);
    tapPart(*page->btn1);
    tapPart(*page->btn3);
    tapPart(*page->btn4);
    tapPart(*page->btn5);
    EXPECT_EQ(opened(), (std::vector<std::string>{"tel:+15550142", "https://northhall.example"}));
    // Five taps give two opened addresses and three reports. Phone and website go outside; the
    // address, btn4 and btn5 report, in the order they were tapped.
    const auto selects = reportsOf("point-select");
    ASSERT_EQ(selects.size(), 3u);
    EXPECT_EQ(selects[0], R"({address: "12 Quay Street, Harbour City"})");
    EXPECT_NE(selects[1].find("likeGallery: true"), std::string::npos);
    EXPECT_NE(selects[2].find("galleryID: 3"), std::string::npos);
}

// With the native map switched off the detail base dims panel button 5 and takes no tap on it;
// the other rows go on reporting.
TEST_F(GalleryPage, WithTheMapSwitchedOffButtonFiveIsDimmedAndTakesNoTap) {
    struct Switch {
        const char* name;
        bool noMap;
        double alpha;
        std::size_t reports;
    };
    for (const Switch& c : {Switch{"map on", false, 1, 2}, Switch{"map off", true, 0.8, 1}}) {
        SCOPED_TRACE(c.name);
        // The flag is static and would carry over into later tests. It is set back right after the
        // page is built, ahead of the ASSERT that could leave the test early, so the dimming
        // checked below was decided while the page was being made.
        MapLX::NO_MAP = c.noMap;
        auto page = showing();
        MapLX::NO_MAP = false;
        ASSERT_TRUE(page->btn5->visible()) << "a paid gallery shows its home button";
        EXPECT_DOUBLE_EQ(page->btn5->alpha(), c.alpha);
        tapPart(*page->btn0);
        tapPart(*page->btn5);
        EXPECT_EQ(reportsOf("point-select").size(), c.reports);
        host.stage().removeChild(*page);
        // Without this, the second round would count the two reports of the first as well and find
        // 3 instead of 1.
        reports.clear();
    }
}

TEST_F(GalleryPage, TheEmailRowComposesWithTheDescriptionOnceAndNoRecipient) {
    auto page = showing();
    tapPart(*page->btn2);
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0],
              platform::EmailComposer::mailtoLink(
                  "A gallery worth a visit",
                  "Look: <p>Contemporary painting on the harbour since 1998.</p> [gallery-info]"));
    // With no opener support the tap must add nothing, so the count stays at the one address
    // opened before.
    services.urlOpener->setSupported(false);
    tapPart(*page->btn2);
    EXPECT_EQ(opened().size(), 1u) << "no composer, nothing happens";
}

TEST_F(GalleryPage, AWebsiteThatIsNotAWebLinkStaysInTheApp) {
    // The delimiter j is needed because the value contains a bracket followed by a quote, which
    // would end a plain raw string early.
    auto page = showing(R"j({"website":"javascript:alert(1)"})j");
    tapPart(*page->btn3);
    EXPECT_TRUE(opened().empty());
}

TEST_F(GalleryPage, SnapshotsPaidAndNotPaid) {
    // Served before the page is built, so the picture request finds its answer.
    servePicture("http://demo.test/img/g3.jpg", 640, 400);
    auto paid = showing();
    settle(600);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/gallery-info-paid.png"));
    // The mask drops the alpha byte, leaving just the colour to compare.
    EXPECT_EQ(host.frame().pixel(8, 1000) & 0xFFFFFF, 0xFFFFFFu) << "a white page";
    host.stage().removeChild(*paid);
    // Unpaid and with one contact row left, so the second picture covers the hidden rows and the
    // raised btn4 together.
    auto unpaid = showing(R"({"paid":0,"address":"","phone":"","email":""})");
    settle(600);
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), EASELRY_SOURCE_DIR
                                         "/tests/main/references/gallery-info-not-paid.png"));
}

struct LinkCase {
    const char* name;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
    const char* text;
    const char* dial;
    bool web;
};

// Needs no page, since dialLink() and isWebLink() are static and work on the text alone.
class GalleryLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GalleryLinks, PhoneTextsDialOnlyDigitsAndOnlyWebLinksOpen) {
    EXPECT_EQ(GalleryInfo::dialLink(GetParam().text), GetParam().dial);
    EXPECT_EQ(GalleryInfo::isWebLink(GetParam().text), GetParam().web);
}

// A plus counts only ahead of the first digit, so "1+2" dials 12, and a text without digits gives
// no link at all, not "tel:+". Both functions see the same text: "javascript:alert(1)" still
// yields tel:1 from its one digit but is no web link. The scheme is matched in either case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryLinks,
    ::testing::Values(LinkCase{"international", "+1 555 0142", "tel:+15550142", false},
                      LinkCase{"dashes", "555-0142", "tel:5550142", false},
                      LinkCase{"plus_only_leading", "1+2", "tel:12", false},
                      LinkCase{"injected_scheme", "1;javascript:x", "tel:1", false},
                      LinkCase{"no_digits", "+ call us", "", false},
                      LinkCase{"empty", "", "", false},
                      LinkCase{"https", "https://northhall.example", "", true},
                      LinkCase{"http_upper", "HTTP://x.example/a", "", true},
                      LinkCase{"javascript", "javascript:alert(1)", "tel:1", false},
                      LinkCase{"file", "file:///etc/passwd", "", false},
                      LinkCase{"no_scheme", "northhall.example", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace detailtest
