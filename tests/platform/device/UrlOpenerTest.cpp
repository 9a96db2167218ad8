/*
 * Checks which links may leave the program and how mail links are built. Links go to a headless
 * opener, which answers with a result and keeps a list of those it opened. The scheme cases use an
 * opener of their own, while the UrlOpenerTest fixture installs one in Services, where the mail
 * composer and the desktop web view find it. The mail cases compare only the encoded link, and the
 * last test covers a web view that records its loads and disposals.
 */
#include <gtest/gtest.h>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopWebView.h"
#include "platform/device/EmailComposer.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/device/HeadlessWebView.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

struct LinkCase {
    const char* name;
    std::string url;
    // Decides two expectations: the result of open() and whether the link is listed in opened().
    bool allowed;
};

class UrlOpenerSchemeTest : public ::testing::TestWithParam<LinkCase> {};

class UrlOpenerTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Services::setUrlOpener(opener);
    }
    // The fixture keeps its own pointer to the opener it installs, so a test can set its answers
    // beforehand and read opened() after other code has reached it through Services.
    std::shared_ptr<HeadlessUrlOpener> opener = std::make_shared<HeadlessUrlOpener>();
};

}  // namespace

// A refused link must return Refused and also stay out of opened(). A refusal writes to stderr,
// which is captured to keep the test output readable; GoogleTest allows one capture at a time, so
// it is closed again right after the call.
TEST_P(UrlOpenerSchemeTest, OnlyWebMailAndPhoneLinksGoOut) {
    HeadlessUrlOpener opener;
    const auto expected =
        GetParam().allowed ? UrlOpener::Result::Opened : UrlOpener::Result::Refused;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(opener.open(GetParam().url), expected) << GetParam().url;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opener.opened().size(), GetParam().allowed ? 1u : 0u) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Links, UrlOpenerSchemeTest,
    ::testing::Values(
        LinkCase{"Https", "https://gallery.example/visit", true},
        LinkCase{"Http", "http://gallery.example", true},
        LinkCase{"HttpsUpperCase", "HTTPS://Gallery.Example/", true},
        LinkCase{"HttpsWithQuery", "https://maps.example/?q=Main%20St%201", true},
        LinkCase{"Mailto", "mailto:info@gallery.example", true},
        LinkCase{"MailtoSubjectOnly", "mailto:?subject=Hi", true},
        LinkCase{"Tel", "tel:+49 30 1234567", true}, LinkCase{"TelUpperCase", "TEL:0301234", true},
        LinkCase{"Javascript", "javascript:alert(1)", false},
        LinkCase{"JavascriptMixedCase", "JavaScript:alert(1)", false},
        LinkCase{"File", "file:///etc/passwd", false},
        LinkCase{"OwnScheme", "easelry://type=shareMap&id=12", false},
        LinkCase{"Data", "data:text/html,hi", false}, LinkCase{"Ftp", "ftp://host/file", false},
        LinkCase{"HttpsNothingElse", "https:", false}, LinkCase{"HttpsNoHost", "https://", false},
        LinkCase{"TelNoNumber", "tel:", false}, LinkCase{"MailtoNoAddress", "mailto:", false},
        LinkCase{"NoScheme", "gallery.example/visit", false}, LinkCase{"Empty", "", false},
        LinkCase{"LeadingSpace", " https://gallery.example", false},
        LinkCase{"HeaderInjection", "https://gallery.example/\nX-Injected: 1", false},
        LinkCase{"LeadingDash", "-https://gallery.example", false},
        LinkCase{"OptionLike", "--help", false}),
    testsupport::CaseName{});

// The log names the scheme, which is enough to find the cause, but leaves out the rest, since a
// link can carry private data such as the token here.
TEST_F(UrlOpenerTest, ARefusalIsReportedByItsSchemeWithoutTheRestOfTheLink) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(opener->open("javascript:steal('token=ab12cd34')"), UrlOpener::Result::Refused);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("javascript"), std::string::npos);
    EXPECT_EQ(log.find("ab12cd34"), std::string::npos) << log;
}

// The link passes the scheme check, so Failed can come only from the launch. Callers can thus tell
// it from Refused.
TEST_F(UrlOpenerTest, ALaunchFailureIsReportedAsAFailure) {
    opener->setLaunchResult(UrlOpener::Result::Failed);
    EXPECT_EQ(opener->open("https://gallery.example"), UrlOpener::Result::Failed);
}

struct MailCase {
    const char* name;
    std::string subject;
    std::string body;
    std::string link;
};

class MailtoLinkTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailtoLinkTest, SubjectAndBodyArePercentEncoded) {
    EXPECT_EQ(EmailComposer::mailtoLink(GetParam().subject, GetParam().body), GetParam().link);
}

// A space becomes %20 rather than +, and a real + becomes %2B. Text outside ASCII is encoded byte
// by byte, so é gives %C3%A9. Each line end, whether \n, \r\n or \r, comes out as one %0D%0A, so
// the pair is not counted twice. An empty subject still keeps its subject= part.
INSTANTIATE_TEST_SUITE_P(
    Texts, MailtoLinkTest,
    ::testing::Values(MailCase{"Plain", "Hello", "World", "mailto:?subject=Hello&body=World"},
                      MailCase{"ReservedCharacters", "Art & more", "a=b?c#d",
                               "mailto:?subject=Art%20%26%20more&body=a%3Db%3Fc%23d"},
                      MailCase{
                          "LineEndsBecomeCrlf", "", "line one\nline two\r\nthree\rfour",
                          "mailto:?subject=&body=line%20one%0D%0Aline%20two%0D%0Athree%0D%0Afour"},
                      MailCase{"NonAsciiAndPercent", "Café", "100% +",
                               "mailto:?subject=Caf%C3%A9&body=100%25%20%2B"}),
    testsupport::CaseName{});

// compose() hands back the opener's own result, and isAvailable() follows the opener: it turns
// false once the opener says it is not supported.
TEST_F(UrlOpenerTest, TheComposerOpensItsLinkThroughTheCurrentOpener) {
    EXPECT_TRUE(EmailComposer::isAvailable());
    EXPECT_EQ(EmailComposer::compose("Visit", "See you\nthere"), UrlOpener::Result::Opened);
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"mailto:?subject=Visit&body=See%20you%0D%0Athere"}));
    opener->setSupported(false);
    EXPECT_FALSE(EmailComposer::isAvailable());
}

// The view is stricter than the opener, which would accept the mailto link: only the first of
// these three loads may reach it. A refused load also ends the showing state that the load before
// it left behind.
TEST_F(UrlOpenerTest, TheDesktopWebViewHandsOnlyWebLinksToTheBrowser) {
    DesktopWebView view;
    view.load("https://video.example/embed/abc?autoplay=1", {0, 328, 640, 480});
    EXPECT_TRUE(view.isShowing());
    view.load("javascript:alert(1)", {});
    EXPECT_FALSE(view.isShowing());
    view.load("mailto:someone@example.org", {});
    view.dispose();
    EXPECT_FALSE(view.isShowing());
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"https://video.example/embed/abc?autoplay=1"}));
}

// A second load does not count as a disposal, so two loads and one dispose() give 1. Each load is
// kept with its own link and bounds, in call order.
TEST(HeadlessWebViewTest, RecordsLoadsAndDisposals) {
    HeadlessWebView view;
    view.load("https://video.example/embed/1", {0, 328, 640, 480});
    view.load("https://video.example/embed/2", {0, 0, 320, 240});
    view.dispose();
    EXPECT_FALSE(view.isShowing());
    EXPECT_EQ(view.disposals(), 1);
    EXPECT_EQ(view.loads(), (std::vector<HeadlessWebView::Load>{
                                {"https://video.example/embed/1", {0, 328, 640, 480}},
                                {"https://video.example/embed/2", {0, 0, 320, 240}}}));
}
