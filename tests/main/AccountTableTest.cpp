// The account screen's rules, one table each, on a fake transport: the version gate, refusals,
// the log-in answer, the field check, the phases and the remembered log-in's stores.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/DeploymentSettings.h"
#include "main/lx/LoginAnswer.h"
#include "main/lx/PageId.h"
#include "main/lx/TinyAvatar.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Application.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/net/UrlVariables.h"
#include "platform/storage/LocalStore.h"
#include "tests/main/AccountFixture.h"

namespace {

using accounttest::AccountFixture;
using platform::FakeHttpResponse;
using platform::HttpHeaders;
using platform::JsonValue;

constexpr const char* kLoginUrl = "http://account.test/api/login/";
// A complete acceptance: a non-empty token and a user object. The refusal table shows that leaving
// out either one turns a 200 answer into an error. The registration test answers with the same
// body.
constexpr const char* kAccepted =
    R"({"token":"tok-1","user":{"id":42,"name":"Ann Lee","did_answer":1,"buyer_questions_answered":1}})";

// Base of the tables below. It opens the account screen on the fake transport and leaves the
// log-in form settled, so each row starts from the same state and only its own values make the
// difference.
class AccountTable : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        openAccount(Peer::Fake);
        // This first tap only brings up the log-in form. The placeholder test counts a single
        // request after tapping the button a second time, so nothing may be sent here.
        tapButton("login_btn");
        settle();
    }
    // Call this before the tap that submits, because the answer has to be in place when the
    // request goes out. The headers are taken by value and moved on, so a caller's own object
    // stays usable.
    void answerLogin(int status, const std::string& body, HttpHeaders headers) {
        fake.on(kLoginUrl, FakeHttpResponse::answer(status, body, std::move(headers)), 1);
    }
    // Fields 0 and 1 are the log-in form's e-mail and password. The host's clock moves only when
    // it is advanced, so the 200 ms at the end let the answer arrive and be handled before a test
    // looks at the result.
    void submitLogin() {
        typeInto(0, "ann@example.org");
        typeInto(1, "gallery42");
        tapButton("login_btn");
        host.advance(200);
    }
    // Null while no alert has been shown, which is why tests ASSERT on it before reading a field.
    // The service's list is a history: an alert that was closed still counts, so this is the
    // latest one shown, not necessarily one still open.
    const platform::DialogService::Alert* lastAlert() {
        const auto& shown = services.dialogs->shownAlerts();
        return shown.empty() ? nullptr : &shown.back();
    }
    // Raised by the listener that the version header test adds to the page. It stays 0 in tests
    // that add no such listener.
    int versionErrors = 0;
};

// One version header to put on an otherwise accepted log-in answer, and whether the log-in must
// then go through.
struct VersionCase {
    const char* name;
    const char* header;  // null: no header
    const char* value;
    bool accepted;
};

// GoogleTest finds this overload through the argument's namespace when it prints a parameter.
// Without it, a failing row would be reported as the raw bytes of the struct.
void PrintTo(const VersionCase& test, std::ostream* out) {
    *out << test.name;
}

// The fixture already is a GoogleTest test class, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second testing::Test base.
class AccountVersionHeader : public AccountTable,
                             public ::testing::WithParamInterface<VersionCase> {};

// The status and body are the same accepted log-in in each row, so the header alone decides. A
// passing version stores the token and raises no event; a failing one leaves the token empty,
// raises exactly one VERSION_ERROR and shows the store alert.
TEST_P(AccountVersionHeader, OnlyTheSpokenAndTheOlderAcceptedVersionPass) {
    const VersionCase& test = GetParam();
    HttpHeaders headers;
    // The Absent row has a null name and sends no header, while the Empty row sends the header
    // with an empty value. These are different answers on the wire, and both must be refused.
    if (test.header) headers.add(test.header, test.value);
    answerLogin(200, kAccepted, headers);
    // Added before the log-in is submitted, because an event dispatched earlier than the listener
    // would not be counted.
    page().addEventListener(BMEvent::VERSION_ERROR, [this](platform::Event&) { ++versionErrors; });
    submitLogin();
    EXPECT_EQ(!IndexLX::TOKEN.empty(), test.accepted);
    EXPECT_EQ(versionErrors, test.accepted ? 0 : 1);
    if (!test.accepted) {
        // ASSERT rather than EXPECT, since the lines below read through the pointer.
        ASSERT_TRUE(lastAlert());
        EXPECT_EQ(lastAlert()->id, RegisterSteps::VERSION_ALERT);
        EXPECT_EQ(lastAlert()->cancelLabel, "Cancel");
        EXPECT_EQ(lastAlert()->otherLabels, std::vector<std::string>{"Open Play Market"});
        EXPECT_FALSE(services.credentials->entries().size()) << "nothing remembered";
        // Buttons are numbered with Cancel as 0 and the other labels from 1, so 1 is "Open Play
        // Market".
        services.dialogs->press(1);
        ASSERT_EQ(services.urlOpener->opened().size(), 1u);
        EXPECT_EQ(services.urlOpener->opened()[0], "https://apps.example.com/android/easelry");
    }
}

// 1.0.9 and 1.0.7 pass while 1.0.8, which lies between them, does not. The gate therefore checks
// against particular versions, not a minimum or a range. The header's name is matched in any case.
// The lambda makes the row's name the last part of the test's name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Headers, AccountVersionHeader,
    ::testing::Values(VersionCase{"Spoken", "application-version", "1.0.9", true},
                      VersionCase{"SpokenInAnyCase", "Application-VERSION", "1.0.9", true},
                      VersionCase{"OlderAccepted", "application-version", "1.0.7", true},
                      VersionCase{"Other", "application-version", "1.0.8", false},
                      VersionCase{"Empty", "application-version", "", false},
                      VersionCase{"Absent", nullptr, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A version string handed straight to checkVersion, with no request or header involved.
struct GateCase {
    const char* name;
    const char* version;
    bool accepted;
};

void PrintTo(const GateCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountCheckVersion : public AccountTable, public ::testing::WithParamInterface<GateCase> {};

// checkVersion both returns the verdict and shows the alert itself, so the call has to come before
// the alerts are counted: none for an accepted version, one for any other row.
TEST_P(AccountCheckVersion, MatchesWholeVersionsOnly) {
    EXPECT_EQ(page().checkVersion(GetParam().version), GetParam().accepted);
    EXPECT_EQ(services.dialogs->shownAlerts().size(), GetParam().accepted ? 0u : 1u);
    if (!GetParam().accepted) {
        services.dialogs->press(0);
        EXPECT_TRUE(services.urlOpener->opened().empty()) << "Cancel only closes the alert";
    }
}

// "1.0" is the beginning of both accepted versions, " 1.0.9" contains one of them, and the empty
// string is part of every string. A comparison by prefix, by substring or after trimming would let
// one of these rows through.
INSTANTIATE_TEST_SUITE_P(
    Versions, AccountCheckVersion,
    ::testing::Values(GateCase{"Spoken", "1.0.9", true}, GateCase{"Older", "1.0.7", true},
                      GateCase{"Other", "1.0.8", false}, GateCase{"LeadingSpace", " 1.0.9", false},
                      GateCase{"Short", "1.0", false}, GateCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountTable, OnlyTheVersionAlertsOwnClosingOpensTheStore) {
    // Puts the version alert on the screen, where it stays open while the other dialog's event
    // arrives.
    EXPECT_FALSE(page().checkVersion("1.0.8"));
    // Another dialog of the app closes with its second button: not this alert's report.
    platform::DialogEvent other(MainLX::ALERT_ID, 1);
    // The event carries the same button number as the store button, 1, so only the alert's id can
    // tell the two dialogs apart.
    services.dialogs->dispatchEvent(other);
    EXPECT_TRUE(services.urlOpener->opened().empty());
    // The real closing must still work after the foreign event was ignored. A page that stopped
    // listening at the first dialog event would fail here.
    services.dialogs->press(1);
    EXPECT_EQ(services.urlOpener->opened().size(), 1u);
}

// A refused or unusable log-in answer, and the alert the user must see for it.
struct RefusalCase {
    const char* name;
    int status;
    const char* body;
    const char* title;
    const char* message;
    // Whether the password field reads empty afterwards. Only the 401 row expects this; after the
    // other failures the user can send the same password again.
    bool passwordReset;
};

void PrintTo(const RefusalCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountRefusals : public AccountTable, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AccountRefusals, AreShownAsTheirAnswerSays) {
    const RefusalCase& test = GetParam();
    // The header names an accepted version, so the version gate passes and the alert that follows
    // comes from the status and body.
    answerLogin(test.status, test.body, {{"application-version", "1.0.9"}});
    submitLogin();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title, test.title);
    EXPECT_EQ(lastAlert()->message, test.message);
    EXPECT_EQ(lastAlert()->id, RegisterSteps::MESSAGE_ALERT);
    // submitLogin typed a password into field 1, so an empty value here means that the page
    // cleared it.
    EXPECT_EQ(page().fieldValue(1).empty(), test.passwordReset);
    EXPECT_TRUE(IndexLX::TOKEN.empty());
    // A refusal has to give the form back: the page takes input again and stays on the log-in
    // form, so the user can retry.
    EXPECT_FALSE(page().blocked());
    EXPECT_EQ(page().phase(), RegisterSteps::LOGIN_PHASE);
}

// With an "errors" object, the server's message becomes the title, and the errors become the text:
// one field's entries are joined by commas and the fields by line breaks, so email ["a","b"] and
// name ["c"] give "a,b\nc". With a message alone, the title is "Error" and the message is the
// text. A body with neither, one that is not JSON, and a 200 without a token or user all end in
// the general text.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccountRefusals,
    ::testing::Values(
        RefusalCase{"Unauthorised", 401, R"({"code":401,"message":"Wrong e-mail or password."})",
                    "Error", "Wrong e-mail or password.", true},
        RefusalCase{
            "InvalidWithErrors", 422,
            R"({"message":"The given data was invalid.","errors":{"email":["a","b"],"name":["c"]}})",
            "The given data was invalid.", "a,b\nc", false},
        RefusalCase{"MessageOnly", 500, R"({"message":"Down for a moment."})", "Error",
                    "Down for a moment.", false},
        RefusalCase{"Neither", 500, "{}", "Error", "Something went wrong. Please try again.",
                    false},
        RefusalCase{"NotJson", 500, "<html>Bad Gateway</html>", "Error",
                    "Something went wrong. Please try again.", false},
        RefusalCase{"AcceptedWithoutToken", 200, R"({"token":"","user":{"name":"X"}})", "Error",
                    "Something went wrong. Please try again.", false},
        RefusalCase{"AcceptedWithoutUser", 200, R"({"token":"tok-1"})", "Error",
                    "Something went wrong. Please try again.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The user object of a log-in answer as JSON text, and what it must mean for the avatar tile.
struct AvatarCase {
    const char* name;
    const char* user;
    LoginAnswer::Avatar avatar;
};

void PrintTo(const AvatarCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountLoginAnswer : public AccountTable, public ::testing::WithParamInterface<AvatarCase> {};

// Each row is checked twice: first through LoginAnswer::parse alone, then through a whole log-in
// that has to act on the same result.
TEST_P(AccountLoginAnswer, TheAvatarTileFollowsTheImage) {
    const AvatarCase& test = GetParam();
    // The row's text is already a JSON object, so it is spliced in unquoted, and the last brace
    // closes the outer object.
    const std::string body = std::string(R"({"token":"tok-9","user":)") + test.user + "}";
    auto parsed = LoginAnswer::parse(*JsonValue::parse(body));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->avatar, test.avatar);
    // The rows send the id as the number 42, and it is kept as text.
    EXPECT_EQ(parsed->userId, std::optional<std::string>("42"));

    auto tile = platform::DesignLibrary::instance().build<TinyAvatar>("TinyAvatar");
    ASSERT_TRUE(tile);
    // The tile starts with an older picture. Without one, a tile that was left alone could not be
    // told from one that was cleared.
    tile->init("http://account.test/img/old.jpg");
    // The page reaches the tile through this shared slot, so it is filled before the log-in is
    // submitted and emptied again at the end of the test.
    IndexLX::USER_TINY_AVATAR = tile;
    answerLogin(200, body, {{"application-version", "1.0.9"}});
    submitLogin();
    EXPECT_EQ(IndexLX::TOKEN, "tok-9");
    bool asked = false;
    // The old picture's address may be among the requests too, so the whole address of the new
    // picture is compared.
    for (const auto& request : fake.requests())
        asked = asked || request.url == "http://account.test/img/u42.jpg";
    EXPECT_EQ(asked, test.avatar == LoginAnswer::Avatar::Picture);
    EXPECT_EQ(tile->visible(), test.avatar != LoginAnswer::Avatar::Cleared)
        << "a cleared tile hides; an untouched one keeps its picture";
    IndexLX::USER_TINY_AVATAR.reset();
}

// An empty "src" and a missing "image" are not the same: the first says that the user has no
// picture and hides the tile, the second says nothing about it and leaves the tile as it was.
INSTANTIATE_TEST_SUITE_P(
    Images, AccountLoginAnswer,
    ::testing::Values(
        AvatarCase{
            "SourceSet",
            R"({"id":42,"name":"Ann","did_answer":1,"image":{"src":"http://account.test/img/u42.jpg"}})",
            LoginAnswer::Avatar::Picture},
        AvatarCase{"SourceEmpty", R"({"id":42,"name":"Ann","did_answer":1,"image":{"src":""}})",
                   LoginAnswer::Avatar::Cleared},
        AvatarCase{"ImageAbsent", R"({"id":42,"name":"Ann","did_answer":1})",
                   LoginAnswer::Avatar::Untouched}),
    [](const auto& info) { return std::string(info.param.name); });

// The text typed into the four registration fields, and what the page must do with it.
struct CheckCase {
    const char* name;
    const char* userName;
    const char* mail;
    const char* password;
    const char* confirmation;
    // Whether switching to the log-in form is held up by the mismatch alert, and whether the
    // registration is sent.
    bool switchHeld;
    bool sent;
};

void PrintTo(const CheckCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountFieldCheck : public AccountTable, public ::testing::WithParamInterface<CheckCase> {};

// Two separate rules are checked. Passwords that differ are not sent, whatever the e-mail. The
// mismatch also holds up the switch to the log-in form, but only while the e-mail is valid and the
// confirmation counts as typed.
TEST_P(AccountFieldCheck, PasswordsThatDifferAreNeverSent) {
    const CheckCase& test = GetParam();
    tapButton("register_btn");
    settle();
    // Fields 2 to 5 are the registration form's name, e-mail, password and confirmation. An empty
    // text would leave its field untouched.
    for (auto [id, text] : {std::pair{2, test.userName}, std::pair{3, test.mail},
                            std::pair{4, test.password}, std::pair{5, test.confirmation}})
        if (*text) typeInto(id, text);
    // Set up for each row, also those that must send nothing, so that a missing sign-up can only
    // come from the page's own check.
    fake.on("http://account.test/api/register/",
            FakeHttpResponse::answer(200, kAccepted, {{"application-version", "1.0.9"}}));
    tapButton("regSubmit_btn");
    host.advance(200);
    // After an accepted registration the buyer questions are loaded too: count the sign-ups.
    const auto signUps = std::count_if(
        fake.requests().begin(), fake.requests().end(),
        [](const auto& sent) { return sent.url.find("/register/") != std::string::npos; });
    EXPECT_EQ(signUps == 1, test.sent);
    if (!test.sent) {
        ASSERT_TRUE(lastAlert());
        EXPECT_EQ(lastAlert()->title, "Password error");
    }
    // The switch back to the log-in form is checked only for rows whose registration was held
    // back.
    if (test.sent) return;
    // Counted before the first alert is closed. Closed alerts stay in the list, so it grows only
    // if the switch raises another one.
    const std::size_t alerts = services.dialogs->shownAlerts().size();
    services.dialogs->press(0);
    tapButton("login_btn");
    settle();
    EXPECT_EQ(services.dialogs->shownAlerts().size() > alerts, test.switchHeld);
    EXPECT_EQ(page().phase(),
              test.switchHeld ? RegisterSteps::REGISTER_PHASE : RegisterSteps::LOGIN_PHASE);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AccountFieldCheck,
    ::testing::Values(CheckCase{"PasswordsDifferingBySpacesMatch", "Noor", "noor@example.org",
                                "sketch book", "sketchbook", false, true},
                      CheckCase{"DifferingPasswordsHoldEveryButton", "Noor", "noor@example.org",
                                "sketchbook", "sketchpad", true, false},
                      CheckCase{"AShortMailStillNeverSendsThem", "Noor", "a@b.c", "sketchbook",
                                "sketchpad", false, false},
                      // The e-mail rule decides whether the mismatch holds the other buttons.
                      CheckCase{"MailOfSevenCharactersIsInvalid", "Noor", "a@bc.de", "sketchbook",
                                "sketchpad", false, false},
                      CheckCase{"MailWithItsLastDotBeforeTheAtIsInvalid", "Noor",
                                "noor.vance@example", "sketchbook", "sketchpad", false, false},
                      CheckCase{"MailEndingInADotIsInvalid", "Noor", "noor@example.", "sketchbook",
                                "sketchpad", false, false},
                      CheckCase{"MailOfEightCharactersIsValid", "Noor", "a@bcd.ef", "sketchbook",
                                "sketchpad", true, false},
                      CheckCase{"APlaceholderInAnotherCaseIsEmpty", "Noor", "noor@example.org",
                                "sketchbook", "confirm password", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountTable, AFieldShowingItsPlaceholderIsSentEmpty) {
    typeInto(0, "e-mail");
    EXPECT_EQ(page().shownColor(0), RegisterSteps::PLACEHOLDER_COLOR) << "counts as not typed";
    tapHolder(0);
    EXPECT_EQ(page().nativeInput(0)->field().text(), "") << "focusing it empties it";
    // blur belongs to the headless input, not to the general field type, hence the cast. Casting
    // to a reference throws if the field is of another kind, so the test fails instead of going on
    // with a null pointer.
    dynamic_cast<platform::TextInputHeadless&>(page().nativeInput(0)->field()).blur();
    // What the refusal says does not matter here. The test reads only the request that was sent.
    answerLogin(401, "{}", {{"application-version", "1.0.9"}});
    tapButton("login_btn");
    host.advance(200);
    ASSERT_EQ(fake.requests().size(), 1u);
    const auto form = platform::UrlVariables::decode(fake.requests()[0].body);
    // An optional holding "" means that the field is in the form with an empty value. A field left
    // out altogether would give an optional without a value and fail.
    EXPECT_EQ(form.find("email"), std::optional<std::string>(""));
    EXPECT_EQ(form.find("password"), std::optional<std::string>(""));
}

// A starting form, the button tapped there, and the form that must follow.
struct PhaseCase {
    const char* name;
    const char* from;
    const char* button;
    const char* to;
};

void PrintTo(const PhaseCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountPhases : public AccountTable, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(AccountPhases, ButtonsMoveBetweenTheForms) {
    const PhaseCase& test = GetParam();
    // The starting form is set directly, not reached by taps, so a row depends on no button but
    // its own.
    page().setPhase(test.from);
    settle();
    tapButton(test.button);
    settle();
    EXPECT_EQ(page().phase(), test.to);
    const bool registration = page().phase() == RegisterSteps::REGISTER_PHASE;
    // The registration tab is dimmed and takes no touches while its own form is open. On the other
    // two forms it is fully opaque and active.
    EXPECT_EQ(page().button("register_btn")->touchable(), !registration);
    EXPECT_EQ(page().button("register_btn")->alpha(), registration ? 0.7 : 1);
    EXPECT_TRUE(page().button("continue_btn")->visible());
    // The explore button is hidden on the recovery form only, while the continue button checked
    // above stays on all three.
    EXPECT_EQ(page().button("explore_btn")->visible(),
              page().phase() != RegisterSteps::RECOVER_PHASE);
}

// The last row taps the tab of the form that is already open. The tab is off at that moment, so
// the phase must stay as it is.
INSTANTIATE_TEST_SUITE_P(
    Forms, AccountPhases,
    ::testing::Values(PhaseCase{"LogInToRegistration", RegisterSteps::LOGIN_PHASE, "register_btn",
                                RegisterSteps::REGISTER_PHASE},
                      PhaseCase{"LogInToRecovery", RegisterSteps::LOGIN_PHASE, "forgot_btn",
                                RegisterSteps::RECOVER_PHASE},
                      PhaseCase{"RegistrationToLogIn", RegisterSteps::REGISTER_PHASE, "login_btn",
                                RegisterSteps::LOGIN_PHASE},
                      PhaseCase{"RecoveryToLogIn", RegisterSteps::RECOVER_PHASE, "login_btn",
                                RegisterSteps::LOGIN_PHASE},
                      PhaseCase{"RecoveryToRegistration", RegisterSteps::RECOVER_PHASE,
                                "register_btn", RegisterSteps::REGISTER_PHASE},
                      PhaseCase{"RegistrationIgnoresItsOwnTab", RegisterSteps::REGISTER_PHASE,
                                "register_btn", RegisterSteps::REGISTER_PHASE}),
    [](const auto& info) { return std::string(info.param.name); });

// What the two stores hold before the read, the conditions it runs under, and the name and
// password it must give.
struct StoreCase {
    const char* name;
    // The e-mail is in the local store.
    bool email;
    // The password is in the secure credential store.
    bool secret;
    // The password is still in the local store, under the plain key.
    bool legacy;
    bool secureWritesRefused;
    bool newVersion;
    const char* expectedName;
    const char* expectedPassword;
};

void PrintTo(const StoreCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountStores : public AccountTable, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(AccountStores, TheRememberedLogInIsReadFromBothStores) {
    const StoreCase& test = GetParam();
    // One name serves both stores: it opens the local one and is the key of the password in the
    // secure one.
    const std::string name = RegisterSteps::storeName();
    auto store = platform::LocalStore::open(name);
    if (test.email) store->set(RegisterSteps::AUTO_USER, JsonValue("ann@example.org"));
    if (test.legacy) store->set(RegisterSteps::AUTO_PASSWORD, JsonValue("old-secret"));
    store->flush();
    if (test.secret) services.credentials->set(name, "gallery42");
    // Has to follow the seeding above, or the secure store would refuse the test's own entry as
    // well.
    if (test.secureWritesRefused)
        services.credentials->setWrites(platform::HeadlessCredentialStore::Writes::Refused);
    // The version changes after the entries are stored, so they belong to the earlier version, and
    // the read under 9.9.9 must find neither.
    if (test.newVersion)
        platform::Services::setApplication(std::make_shared<platform::Application>("9.9.9"));

    // Without arguments, detectLoginDetails reads what is remembered. With an e-mail and a
    // password, as in AccountWrites below, it stores them.
    const RegisterSteps::LoginDetails read = RegisterSteps::detectLoginDetails();
    EXPECT_EQ(read.name, test.expectedName);
    EXPECT_EQ(read.passcode, test.expectedPassword);
    EXPECT_FALSE(store->has(RegisterSteps::AUTO_PASSWORD)) << "the plain copy never stays";
}

// A plain password is moved: the read returns "old-secret" and the local key is gone. If the
// secure store refuses it, the key is removed all the same, so the e-mail comes back with an empty
// password and the user has to type it again.
INSTANTIATE_TEST_SUITE_P(
    Stores, AccountStores,
    ::testing::Values(StoreCase{"Nothing", false, false, false, false, false, "", ""},
                      StoreCase{"Both", true, true, false, false, false, "ann@example.org",
                                "gallery42"},
                      StoreCase{"LegacyKeyMovesToTheSecureStore", true, false, true, false, false,
                                "ann@example.org", "old-secret"},
                      StoreCase{"LegacyKeyGoesEvenWhenTheSecureWriteFails", true, false, true, true,
                                false, "ann@example.org", ""},
                      StoreCase{"ANewVersionStartsEmpty", true, true, false, false, true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Ann's log-in is remembered; then Sam logs in on the same phone while the secure store takes
// his password, only removes entries, or does neither. The next read never gives Sam's e-mail
// with Ann's password.
struct WriteCase {
    const char* name;
    // Set between the two log-ins, so Ann's entry is always stored in full and only Sam's meets
    // the failure.
    platform::HeadlessCredentialStore::Writes writes;
    const char* expectedName;
    const char* expectedPassword;
};

void PrintTo(const WriteCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountWrites : public AccountTable, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(AccountWrites, AFailedPasswordWriteNeverLeavesTheOldPasswordWithTheNewEmail) {
    const WriteCase& test = GetParam();
    // Ann's pair goes in while writes still work. It is the old state that must not mix with the
    // new one.
    RegisterSteps::detectLoginDetails(std::string("ann@example.org"), std::string("gallery42"));
    services.credentials->setWrites(test.writes);
    RegisterSteps::detectLoginDetails(std::string("sam@example.org"), std::string("easel7"));

    const RegisterSteps::LoginDetails read = RegisterSteps::detectLoginDetails();
    EXPECT_EQ(read.name, test.expectedName);
    EXPECT_EQ(read.passcode, test.expectedPassword);
}

// If only new entries are refused, Ann's password can still be removed, which leaves Sam's e-mail
// with an empty password. If removal fails too, Ann's password stays in the secure store, so Sam's
// e-mail is not kept beside it and the next read gives two empty strings.
INSTANTIATE_TEST_SUITE_P(
    Writes, AccountWrites,
    ::testing::Values(WriteCase{"BothWritten", platform::HeadlessCredentialStore::Writes::Accepted,
                                "sam@example.org", "easel7"},
                      WriteCase{"PasswordRefusedTheOldOneGoes",
                                platform::HeadlessCredentialStore::Writes::NewEntriesRefused,
                                "sam@example.org", ""},
                      WriteCase{"NothingWritableTheNewEmailStaysOut",
                                platform::HeadlessCredentialStore::Writes::Refused, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike AccountTable, this fixture opens no screen of its own, because the settings have to be in
// place before the page is built.
class AccountLocalMode : public AccountFixture {
protected:
    void TearDown() override {
        // The settings are shared by the whole process. Going back to the defaults keeps the test
        // values out of later tests.
        DeploymentSettings::setCurrent({});
        AccountFixture::TearDown();
    }
};

TEST_F(AccountLocalMode, TheFormsStartWithTheTestValuesOfTheSettings) {
    DeploymentSettings settings;
    settings.testUserName = "Test User";
    settings.testMail = "tester@example.org";
    settings.testPassword = "test-pass-1";
    DeploymentSettings::setCurrent(settings);
    // The settings and the mode both come before the build, as nothing after it fills the fields:
    // they are read while the page is made.
    IndexLX::LOCAL_MODE = true;
    auto made = platform::DesignLibrary::instance().build<RegisterSteps>("RegisterSteps");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->fieldValue(2), "Test User");
    EXPECT_EQ(made->fieldValue(3), "tester@example.org");
    // Field 5 is the confirmation, so one test password has to fill it too. In the same way the
    // one test e-mail appears in both the registration form (3) and the log-in form (0).
    EXPECT_EQ(made->fieldValue(5), "test-pass-1");
    EXPECT_EQ(made->fieldValue(0), "tester@example.org");
    // The log-in password is checked by its look: a value that was filled in, not typed, must
    // still show in the masked font.
    EXPECT_EQ(made->shownFont(1), RegisterSteps::MASKED_FONT);
}

class AccountShortScreen : public AccountFixture {};

TEST_F(AccountShortScreen, FieldsMoveUnderTheTitleWhenTheyWouldReachTheButtons) {
    // A low stage, on which the fields in their usual places would come too close to the buttons.
    openAccount(Peer::Fake, 640, 400);
    auto title = platform::findChild(page(), "title_mc");
    ASSERT_TRUE(title);
    const double titleBottom = title->y() + title->height();
    // The first field of each form: 0 for log-in, 2 for registration, and 6 for the form after
    // registration's fields 2 to 5. Each starts 20 below the title's lower edge.
    for (int start : {0, 2, 6})
        EXPECT_DOUBLE_EQ(page().holder(start)->y(), titleBottom + 20) << start;
    // A form moves up as a block. Only its start changes, and the step of 100 from one field to
    // the next is not squeezed.
    EXPECT_DOUBLE_EQ(page().holder(1)->y() - page().holder(0)->y(), 100)
        << "the other fields keep their gaps";
}

}  // namespace
