/*
 * Two loaders share the work: loader_ carries log-in, registration and recovery, and dataLoader_
 * carries the quiz fetch and the posting of the answers, which need the token from a sign-in. A
 * sign-in passes from loginClick through sendAccountRequest and regLoaded to applyLoginAnswer,
 * then through the flow and the questions to completeSteps, which reports the end. A quiz that
 * can't be loaded shortens that path instead of stopping it. The kind of each request is kept in a
 * member, since the answer handlers choose their course by it. Each removal of a loader also takes
 * its listeners off, so an abandoned request can't answer later.
 */
#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/IndexLX.h"
#include "main/lx/RegisterSteps.h"
#include "main/lx/TinyAvatar.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"
#include "platform/net/Url.h"
#include "ui/BMUtils.h"

// The account requests and their answers, the questionnaire's fetch and the sending of its
// answers, the version gate, and the screen's dialogs.

using platform::JsonValue;

namespace {

constexpr const char* TOKEN_PLACEHOLDER = "[token]";

}  // namespace

// One handler serves the buttons by name, and the phase decides what a press means: login_btn in
// another phase only switches to the log-in form, and a press in LOGIN_PHASE sends it. The two
// early returns come before removeLoader, so a refused press leaves a running request alone.
void RegisterSteps::loginClick(const std::string& name) {
    closeFields();
    if (auto mismatch = checkSubmit()) {
        showAlert(mismatch->first, mismatch->second);
        return;
    }
    // Both copies go through removeSpaces for the comparison alone; sendAccountRequest reads field
    // 4 again without it.
    if (name == "regSubmit_btn" && phase_ == REGISTER_PHASE &&
        BMUtils::removeSpaces(fieldValue(4)) != BMUtils::removeSpaces(fieldValue(5))) {
        // Passwords that differ are never sent, whatever the other fields hold.
        showMessage("password-error");
        return;
    }
    // From here the press is accepted, and even a mere change of form drops the running account
    // request, whose answer would otherwise land on a form that did not ask for it.
    removeLoader();
    if (name == "continue_btn") {
        // This leaves the steps unfinished, unlike completeSteps, which reports finished as true.
        BMParams params;
        params.set("finished", false);
        params.set("continue_case", true);
        dispatchReport(BMEvent::STEPS_COMPLETED, params);
    } else if (name == "register_btn" && phase_ != REGISTER_PHASE) {
        setPhase(REGISTER_PHASE);
    } else if (name == "login_btn" && phase_ != LOGIN_PHASE) {
        setPhase(LOGIN_PHASE);
    } else if (name == "login_btn") {
        sendAccountRequest("login");
    } else if (name == "forgot_btn" && phase_ == LOGIN_PHASE) {
        setPhase(RECOVER_PHASE);
    } else if (name == "recover_btn" && phase_ == RECOVER_PHASE) {
        sendAccountRequest("recover");
    } else if (name == "regSubmit_btn" && phase_ == REGISTER_PHASE) {
        sendAccountRequest("register");
    }
}

// The kind is also the name of the section's child that holds the address, and regLoaded reads it
// back from requestKind_. Fields 0 and 1 belong to log-in, 2 to 4 to registration, and 6 to
// recovery; any kind but the first two is handled as recovery.
void RegisterSteps::sendAccountRequest(const std::string& kind) {
    removeLoader();
    // Reset so that an answer which brings no status can't pass on the 200 of an earlier one.
    status_ = 0;
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = section_.childText(kind);
    if (kind == "login") {
        // The sent values are kept apart from the fields, which may change before the answer;
        // regLoaded remembers what the server took, not what the form holds by then.
        sentEmail_ = fieldValue(0);
        sentPassword_ = fieldValue(1);
        IndexLX::USER_NAME = sentEmail_;
        IndexLX::USER_MAIL = sentEmail_;
        request.variables.set("email", sentEmail_);
        request.variables.set("password", sentPassword_);
        showProgress(ACCOUNT_DIALOG, "logging-in");
    } else if (kind == "register") {
        sentEmail_ = fieldValue(3);
        sentPassword_ = fieldValue(4);
        IndexLX::USER_NAME = fieldValue(2);
        IndexLX::USER_MAIL = sentEmail_;
        request.variables.set("name", fieldValue(2));
        request.variables.set("email", sentEmail_);
        request.variables.set("password", sentPassword_);
        showProgress(ACCOUNT_DIALOG, "registering");
    } else {
        // Recovery has no password, so an earlier attempt's values are cleared, and the test below
        // adds no secret for this request.
        sentEmail_.clear();
        sentPassword_.clear();
        request.variables.set("email", fieldValue(6));
        showProgress(ACCOUNT_DIALOG, "sending");
    }
    if (!sentPassword_.empty()) request.secrets.push_back(sentPassword_);
    requestKind_ = kind;
    // An old answer's version must not stand in for one that this answer lacks.
    versionHeader_.reset();
    loader_ = platform::HttpLoader::create();
    // The listeners hold a bare this, so removeLoader has to run before this object goes. They are
    // attached before load, so that even an early report finds them.
    loader_->onStatus([this](const platform::HttpStatusEvent& event) { regStatusHandler(event); });
    loader_->onComplete([this](const platform::HttpCompleteEvent& event) { regLoaded(event); });
    loader_->onError([this](const platform::HttpErrorEvent&) { regError(); });
    loader_->load(request);
    block_->setVisible(true);
}

// Only stores what regLoaded judges later, so the status has to arrive before the completion.
void RegisterSteps::regStatusHandler(const platform::HttpStatusEvent& event) {
    status_ = event.status();
    versionHeader_ = event.headers().find("application-version");
}

void RegisterSteps::removeLoader() {
    if (!loader_) return;
    loader_->close();
    loader_->removeAllEventListeners();
    loader_.reset();
}

// Reached when no answer came. The password is wiped here too, as regLoaded will not run to do it.
void RegisterSteps::regError() {
    removeLoader();
    sentPassword_.clear();
    closeProgressDialogs();
    showMessage("register-error");
}

// The body and the kind are taken out before removeLoader lets the loader go. After that the
// checks run from the general to the particular: version, status, kind, then the shape of the
// answer.
void RegisterSteps::regLoaded(const platform::HttpCompleteEvent& event) {
    const std::optional<JsonValue> body = JsonValue::parse(event.text());
    const std::string kind = requestKind_;
    removeLoader();
    // A moved-from string may still hold something, so the member is cleared as well; from here
    // the password lives only in this local.
    const std::string password = std::move(sentPassword_);
    sentPassword_.clear();
    // The version is judged before the status, so an unaccepted version shows its own alert even
    // on an error answer. A missing header is judged as an empty version. On false, checkVersion
    // has already closed the progress dialogs.
    if (!checkVersion(versionHeader_.value_or(""))) return;
    if (status_ != 200) {
        closeProgressDialogs();
        // Field 1 is the log-in password; other refusals reset nothing here.
        if (status_ == 401 && kind == "login") resetFields(1);
        showRefusal(body, status_);
        return;
    }
    if (kind == "recover") {
        closeProgressDialogs();
        // A status of 200 is not enough for recovery: the body must also hold success equal to
        // true. Otherwise its error text is shown and the phase stays, and an empty text is
        // replaced by showAlert's default.
        if (!body) {
            showMessage("register-error");
        } else if ((*body)["success"] != JsonValue(true)) {
            resetFields(6);
            showAlert("Error", (*body)["error"].asString());
        } else {
            showMessage("recover-sent");
            resetFields(6);
            setPhase(LOGIN_PHASE);
        }
        return;
    }
    // Log-in and registration meet here and need the same answer. A body that can't be parsed and
    // one that LoginAnswer refuses end alike, with nothing remembered.
    const std::optional<LoginAnswer> answer = body ? LoginAnswer::parse(*body) : std::nullopt;
    if (!answer) {
        closeProgressDialogs();
        showMessage("register-error");
        return;
    }
    // Remembered only once the server has taken it.
    detectLoginDetails(sentEmail_, password);
    applyLoginAnswer(*answer);
}

// Picks the most detailed text the body offers. With message "Invalid" and errors {"email":
// ["taken", "short"], "name": "empty"}, the title is "Invalid" and the text is "taken,short", a
// line break, then "empty"; the field names are dropped.
void RegisterSteps::showRefusal(const std::optional<JsonValue>& body, int status) {
    const JsonValue message = body ? (*body)["message"] : JsonValue();
    const JsonValue errors = body ? (*body)["errors"] : JsonValue();
    const bool hasMessage = message.isString() && !message.asString().empty();
    if (status == 401) {
        // The empty string makes showAlert use the register-error text under this title.
        showAlert("Error", hasMessage ? message.asString() : std::string());
    } else if (hasMessage && errors.isObject() && !errors.empty()) {
        std::string lines;
        for (const auto& [field, value] : errors.members()) {
            std::string line;
            if (value.isArray()) {
                for (const JsonValue& text : value.elements()) {
                    if (!line.empty()) line += ",";
                    line += text.asString();
                }
            } else {
                line = value.asString();
            }
            if (!lines.empty()) lines += "\n";
            lines += line;
        }
        showAlert(message.asString(), lines);
    } else if (hasMessage) {
        showAlert("Error", message.asString());
    } else {
        showMessage("register-error");
    }
}

// The token must be in place before loadData, which puts token_ into the request. Answers already
// given end the steps here; otherwise the quiz is fetched.
void RegisterSteps::applyLoginAnswer(const LoginAnswer& answer) {
    IndexLX::TOKEN = answer.token;
    token_ = answer.token;
    if (auto tile = std::dynamic_pointer_cast<TinyAvatar>(IndexLX::USER_TINY_AVATAR)) {
        // Any avatar value other than Picture and Cleared leaves the tile as it is.
        if (answer.avatar == LoginAnswer::Avatar::Picture)
            tile->init(answer.avatarSrc, Image::Sizing::Cover);
        if (answer.avatar == LoginAnswer::Avatar::Cleared) tile->clear();
    }
    // Replaces what sendAccountRequest put there for the time being: the e-mail after a log-in,
    // the typed name after a registration.
    IndexLX::USER_NAME = answer.name;
    userName_ = answer.name;
    IndexLX::BUYER_QUESTIONS_ANSWERED = answer.buyerQuestionsAnswered;
    FlurryAnalytics& analytics = FlurryAnalytics::getInstance();
    if (answer.userId) analytics.setUserID(*answer.userId);
    analytics.setAppVersion(IndexLX::FLURRY_APP_VERSION);
    analytics.logEvent(FlurryCodes::LOGIN);
    if (answer.didAnswer) {
        completeSteps();
        return;
    }
    // No dialog is asked for because the account one is still up: regLoaded leaves it open on
    // success, and dataLoaded or dataError closes it.
    loadData(section_.childText("quizzes"), "quiz", "", "", true, platform::HttpMethod::Get,
             JsonValue::object());
}

// Starts a data request in place of any running one. The kind matters only to the answer handlers,
// where "quiz" may fail quietly and anything else offers a retry.
void RegisterSteps::loadData(const std::string& url, const std::string& kind,
                             const std::string& title, const std::string& message, bool noDialog,
                             platform::HttpMethod method, const JsonValue& variables) {
    removeDataLoader();
    if (!noDialog) {
        auto dialogs = platform::Services::dialogs();
        if (dialogs->isSupported()) dialogs->showProgress(DATA_DIALOG, title, message);
        block_->setVisible(true);
    }
    platform::HttpRequest request;
    request.method = method;
    // The token travels once: inside the address when that has a place for it, otherwise as a
    // variable.
    if (platform::Url::holds(url, TOKEN_PLACEHOLDER)) {
        request.url = platform::Url::fill(url, TOKEN_PLACEHOLDER, token_);
        if (!token_.empty()) request.secrets.push_back(token_);
    } else {
        request.url = url;
        request.variables.set("token", token_);
    }
    // Strings go as they are, since dump would put quotes round them; other values go as JSON
    // text, so 3 becomes "3" and true becomes "true".
    for (const auto& [name, value] : variables.members())
        request.variables.set(name, value.isString() ? value.asString() : value.dump());
    dataKind_ = kind;
    dataStatus_ = 0;
    dataLoader_ = platform::HttpLoader::create();
    dataLoader_->onStatus(
        [this](const platform::HttpStatusEvent& event) { dataStatus_ = event.status(); });
    dataLoader_->onComplete(
        [this](const platform::HttpCompleteEvent& event) { dataLoaded(event); });
    dataLoader_->onError([this](const platform::HttpErrorEvent&) { dataError(); });
    dataLoader_->load(request);
}

void RegisterSteps::removeDataLoader() {
    if (!dataLoader_) return;
    dataLoader_->close();
    dataLoader_->removeAllEventListeners();
    dataLoader_.reset();
}

// Kind, status and text are copied first, because the loader is released before any follow-up
// step, which may start a new load and overwrite the members.
void RegisterSteps::dataLoaded(const platform::HttpCompleteEvent& event) {
    const std::string kind = dataKind_;
    const int status = dataStatus_;
    const std::string text = event.text();
    removeDataLoader();
    closeProgressDialogs();
    if (kind == "quiz") {
        const std::optional<JsonValue> record = JsonValue::parse(text);
        if (status == 200 && record && (*record)["questions"].isArray()) {
            quizLoaded(*record);
        } else {
            // No questionnaire to show: the sign-in is complete without it.
            completeSteps();
        }
        return;
    }
    if (status == 200) {
        completeSteps();
    } else {
        // The answers stay in pendingAnswers_, from where dialogClosed sends them again on Retry.
        showAlert(messageText("register-error", "title"), messageText("register-error", "message"),
                  RETRY_ALERT, "Close", {"Retry"});
    }
}

// Follows the same split as dataLoaded, for requests that got no answer.
void RegisterSteps::dataError() {
    const std::string kind = dataKind_;
    removeDataLoader();
    closeProgressDialogs();
    if (kind == "quiz") {
        completeSteps();
    } else {
        showAlert(messageText("register-error", "title"), messageText("register-error", "message"),
                  RETRY_ALERT, "Close", {"Retry"});
    }
}

// The optional must hold a value, as it is read without a test; dataLoaded passes only a record
// whose questions are an array. The questions are built before the flow starts, so flowCompleted
// has only to show them. A missing quizzes_mc ends the steps, and a missing flow_mc goes straight
// to the questions.
void RegisterSteps::quizLoaded(const std::optional<JsonValue>& answer) {
    JsonValue record = *answer;
    record.set("welcome_message", JsonValue(WELCOME_TEXT));
    resetFields();
    if (!quizzes_mc) {
        completeSteps();
        return;
    }
    quizzes_mc->build(userName_, record, section_.childText("images-root"));
    if (!flow_mc) {
        showQuizzes();
        return;
    }
    setPhase(FLOW_PHASE);
    // Later sign-ins on the same screen skip this, or each selection of points would be reported
    // twice and the flow's end handled twice.
    if (!flowListened_) {
        flowListened_ = true;
        flow_mc->init(width_, realHeight_, height_, scale_);
        flow_mc->addEventListener(BMEvent::STEPS_COMPLETED,
                                  [this](platform::Event&) { flowCompleted(); });
        flow_mc->addEventListener(BMEvent::POINTS_SELECTED, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                dispatchReport(BMEvent::POINTS_SELECTED, report->params);
        });
    }
    // Built for every accepted sign-in, so a second new user meets their own greeting.
    flow_mc->build(userName_, section_.child("flow"));
    flow_mc->showMe();
}

void RegisterSteps::flowCompleted() {
    if (flow_mc) flow_mc->setVisible(false);
    showQuizzes();
}

void RegisterSteps::showQuizzes() {
    setPhase(QUIZ_PHASE);
    // Attached once for the same reason: a second listener would post the answers twice.
    if (!quizListened_) {
        quizListened_ = true;
        quizzes_mc->addEventListener(BMEvent::STEPS_COMPLETED, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                quizzesCompleted(report->params.json("answers"));
        });
    }
    quizzes_mc->showMe();
}

// Anything but an object becomes an empty object, so the post still goes out with the token alone.
// The conditional makes a copy first, which lets the retry pass pendingAnswers_ itself.
void RegisterSteps::quizzesCompleted(const JsonValue& answers) {
    pendingAnswers_ = answers.isObject() ? answers : JsonValue::object();
    loadData(section_.childText("answers"), "answers", messageText("sending", "title"),
             messageText("sending", "message"), false, platform::HttpMethod::Post, pendingAnswers_);
}

// The common end of the sign-in: after the answers are taken, when they were given before, when no
// quiz can be shown, and when the user declines to retry.
void RegisterSteps::completeSteps() {
    closeProgressDialogs();
    BMParams params;
    params.set("finished", true);
    dispatchReport(BMEvent::STEPS_COMPLETED, params);
}

// On false the user has been told and VERSION_ERROR dispatched, so the caller has only to stop.
// The event does not wait for the alert to be closed.
bool RegisterSteps::checkVersion(const std::string& version) {
    if (IndexLX::acceptsVersion(version)) return true;
    closeProgressDialogs();
    showAlert(messageText("version-error", "title"), messageText("version-error", "message"),
              VERSION_ALERT, "Cancel",
              {Index::IOS_VERSION ? "Open App Store" : "Open Play Market"});
    dispatchReport(BMEvent::VERSION_ERROR);
    return false;
}

// Both ids are dismissed because a quiz fetch runs under the account dialog. The block goes first,
// so it is hidden even where dialogs are not supported.
void RegisterSteps::closeProgressDialogs() {
    if (block_) block_->setVisible(false);
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    dialogs->dismissProgress(DATA_DIALOG);
    dialogs->dismissProgress(ACCOUNT_DIALOG);
}

void RegisterSteps::showProgress(int id, const std::string& key) {
    auto dialogs = platform::Services::dialogs();
    if (dialogs->isSupported())
        dialogs->showProgress(id, messageText(key, "title"), messageText(key, "message"));
    block_->setVisible(true);
}

std::string RegisterSteps::messageText(const std::string& key, const char* part) const {
    return section_.child("messages").child(key).childText(part);
}

void RegisterSteps::showMessage(const std::string& key, int id) {
    showAlert(messageText(key, "title"), messageText(key, "message"), id);
}

// An empty title or message falls back to the register-error texts. Only an alert with further
// buttons reports its closing to dialogClosed.
void RegisterSteps::showAlert(const std::string& title, const std::string& message, int id,
                              const std::string& cancelLabel,
                              const std::vector<std::string>& otherLabels) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    platform::DialogService::Alert alert;
    alert.id = id;
    alert.title = title.empty() ? messageText("register-error", "title") : title;
    alert.message = message.empty() ? messageText("register-error", "message") : message;
    alert.cancelLabel = cancelLabel;
    alert.otherLabels = otherLabels;
    if (!otherLabels.empty()) {
        // The closing report of this alert; the listener goes with it.
        auto listener = std::make_shared<platform::ListenerId>(0);
        // The listener needs its own id to remove itself, but the id exists only after it is
        // added, hence the shared slot filled afterwards. Both weak pointers avoid prolonging a
        // life: the service would otherwise be held by its own listener, and this screen may be
        // gone when the alert closes.
        std::weak_ptr<platform::EventDispatcher> alive = weak_from_this();
        std::weak_ptr<platform::DialogService> service = dialogs;
        *listener = dialogs->addEventListener(
            platform::DialogEvent::CLOSED,
            [this, id, listener, alive, service](platform::Event& e) {
                auto& closed = static_cast<platform::DialogEvent&>(e);
                // The service reports every alert here, so another one's closing is passed over
                // and the listener stays.
                if (closed.id() != id) return;
                if (auto held = service.lock())
                    held->removeEventListener(platform::DialogEvent::CLOSED, *listener);
                if (!alive.expired()) dialogClosed(id, closed.buttonIndex());
            });
    }
    // Shown only after the listener is attached, so that a quick closing is not missed.
    dialogs->showAlert(std::move(alert));
}

// Index 0 is the cancel button and 1 the first of the other labels. Cancelling the version alert
// does nothing more, while closing the retry alert gives up the answers and still completes the
// steps.
void RegisterSteps::dialogClosed(int id, int buttonIndex) {
    if (id == VERSION_ALERT && buttonIndex == 1) {
        const std::string link =
            section_.childText(Index::IOS_VERSION ? "ios-link" : "android-link");
        auto opener = platform::Services::urlOpener();
        if (opener->isSupported() && !link.empty()) opener->open(link);
    } else if (id == RETRY_ALERT) {
        if (buttonIndex == 1) {
            quizzesCompleted(pendingAnswers_);
        } else {
            completeSteps();
        }
    }
}
