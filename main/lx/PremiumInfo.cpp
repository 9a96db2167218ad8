/*
 * Runs the buyer questions from the first load to the deferred action. setConfig starts the load,
 * and qaLoaded hands a usable answer to judge, which fills the tree in dataHolder_ or marks the
 * questions as answered. Choices reported by the views go out through questionAnswered, and judge
 * then leads to another question, the finish page or the end of the run. An "ok" reaches
 * questionCompleted, which calls the target stored by setFinalExecution. The requests share one
 * loader_, and inFlight_ tells the common handlers which kind they are dealing with.
 */
#include "main/lx/PremiumInfo.h"

#include <algorithm>
#include <cctype>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PurchaseViews.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"

using dataComposer::DataObject;
using platform::JsonValue;
using platform::Url;

namespace {

// A function-local static, so the holder is ready at its first use, whatever order other files'
// statics are built in.
std::shared_ptr<PremiumInfo>& single() {
    static std::shared_ptr<PremiumInfo> instance;
    return instance;
}

bool isOk(const JsonValue& data) {
    if (!data.isString()) return false;
    std::string text = data.asString();
    // Case does not matter, but blanks do: "OK" matches and " ok" does not. The unsigned char
    // keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "ok";
}

// Only a whole number makes a question id: it goes into the answer's URL.
std::optional<int> integerId(const JsonValue& record) {
    const JsonValue id = record["id"];
    if (!id.isNumber()) return std::nullopt;
    const double value = id.asNumber();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // check must precede the cast, which is undefined for values outside int.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return std::nullopt;
    // 7.0 survives the round trip through int and is taken; 12.5 becomes 12, differs and is
    // refused.
    if (value != static_cast<double>(static_cast<int>(value))) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

PremiumInfo::PremiumInfo() = default;

PremiumInfo::~PremiumInfo() {
    closeRequest();
}

std::shared_ptr<PremiumInfo> PremiumInfo::getInstance() {
    if (!single()) {
        // The instance is stored before the views are created, because create receives a reference
        // to it.
        single() = std::make_shared<PremiumInfo>();
        single()->setViews(PurchaseViews::create(*single()));
    }
    return single();
}

void PremiumInfo::dropInstance() {
    single().reset();
}

std::string PremiumInfo::confText(const std::string& path) const {
    if (!conf_) return {};
    platform::XmlNode node = *conf_;
    // Walks one child per path segment: "messages/input-error/title" cuts at 8 and 20, so the
    // segments start at 0, 9 and 21, and the last one ends the loop.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        node = node.child(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node.text();
}

void PremiumInfo::setConfig(const std::string& serverRoot, const platform::XmlNode& purchases) {
    if (!conf_) conf_ = purchases;
    serverRoot_ = serverRoot;
    // The old tree has to go before the new load, because judge builds a tree only while
    // dataHolder_ is null.
    dataHolder_.reset();
    questionsFixed_ = false;
    // The previous user's answers never let the next user past, and the buttons wait for this
    // user's own answer: a load that fails leaves them dim.
    questionsAnswered_ = false;
    loadCompleted_ = false;
    // Dims the registered buttons at once, before the request is sent.
    checkLoading();
    platform::HttpRequest request;
    request.url = Url::replaceFirst(confText("get-questions"), "[server-url]", serverRoot_);
    request.variables.set("token", IndexLX::TOKEN);
    send(Request::Questions, std::move(request));
}

void PremiumInfo::setFinalExecution(std::weak_ptr<FinalExecutionTarget> target,
                                    std::string methodName, std::optional<std::any> arg) {
    // Target, name and argument are replaced together, so only the latest deferred action is kept.
    // The target is weak: a page that is gone by the end of the run is simply not called.
    finalTarget_ = std::move(target);
    finalFunction_ = std::move(methodName);
    finalArg_ = std::move(arg);
}

void PremiumInfo::buildFlow(const std::string& work, const std::string& artist) {
    if (views_ && conf_) views_->buildFlow(work, artist, conf_->child("flow"));
}

void PremiumInfo::showFlow(double delay, bool skipFirst, bool noNext) {
    if (views_) views_->showFlow(delay, skipFirst, noNext);
}

void PremiumInfo::showQuiz(double delay) {
    if (!views_ || !dataHolder_) return;
    DataObject* current = dataHolder_->getCurrent();
    // A node can be without a question: judge makes the root with no data.
    if (!current || !current->getData()) return;
    views_->showQuestion(*current->getData(), delay);
}

bool PremiumInfo::checkFlow() const {
    return views_ && views_->onScreen();
}

void PremiumInfo::addLoadingListener(const std::shared_ptr<platform::DisplayObject>& button) {
    if (!button) return;
    const bool known = std::any_of(loadingListeners_.begin(), loadingListeners_.end(),
                                   [&](const auto& held) { return held.lock() == button; });
    if (!known) loadingListeners_.push_back(button);
    // Brings a button registered after the load into the right state at once, instead of at the
    // next answer.
    checkLoading();
}

void PremiumInfo::init(double width, double realHeight, double height, double scale) {
    WorkInfoWin::init(width, realHeight, height, scale);
    if (views_) views_->layout(width, realHeight, height, scale);
}

void PremiumInfo::flowCompleted() {
    showQuiz();
}

void PremiumInfo::questionAnswered(int question, int answer) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    std::string url = Url::fill(confText("set-answer"), "[question-id]", std::to_string(question));
    request.url = Url::fill(url, "[token]", IndexLX::TOKEN);
    request.secrets.push_back(IndexLX::TOKEN);
    request.variables.set("answer", std::to_string(answer));
    send(Request::Answer, std::move(request));
}

void PremiumInfo::fixAnsweres() {
    // Works in two steps: the first call after setConfig only shows the finish page, and later
    // ones send the closing request. The flag stays set after a refusal, so a repeated Finish
    // sends again.
    if (!questionsFixed_) {
        if (views_) views_->finished(false);
        questionsFixed_ = true;
        return;
    }
    if (views_) views_->setLoading();
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = Url::fill(confText("fix-answers"), "[token]", IndexLX::TOKEN);
    request.secrets.push_back(IndexLX::TOKEN);
    request.variables.set("buyer_questions_answered", "1");
    send(Request::Fixing, std::move(request));
}

void PremiumInfo::closeRequest() {
    if (!loader_) return;
    loader_->close();
    loader_->removeAllEventListeners();
    loader_.reset();
    inFlight_ = Request::None;
}

void PremiumInfo::send(Request kind, platform::HttpRequest request) {
    // Only one request runs at a time; a new one drops its predecessor unanswered. inFlight_ is
    // set afterwards because closeRequest resets it.
    closeRequest();
    status_ = 0;
    inFlight_ = kind;
    loader_ = platform::HttpLoader::create();
    // The handlers hold a bare this, which is why the destructor closes the request and removes
    // the listeners.
    loader_->onStatus([this](const platform::HttpStatusEvent& event) { status_ = event.status(); });
    loader_->onComplete(
        [this](const platform::HttpCompleteEvent& event) { qaLoaded(event.text()); });
    loader_->onError([this](const platform::HttpErrorEvent&) { qaFailed(); });
    loader_->load(request);
}

void PremiumInfo::qaFailed() {
    const Request kind = inFlight_;
    closeRequest();
    // A failed load changes nothing; a failed run gives the user the last step back.
    inFlight_ = kind;
    if (kind == Request::Answer || kind == Request::Fixing) refuse(std::nullopt);
    inFlight_ = Request::None;
}

void PremiumInfo::qaLoaded(const std::string& body) {
    // closeRequest sets inFlight_ to None, so the kind is saved here and put back below: refuse,
    // judge and afterRules branch on it.
    const Request kind = inFlight_;
    const int status = status_;
    const std::optional<JsonValue> answer = JsonValue::parse(body);
    closeRequest();
    inFlight_ = kind;
    if (kind == Request::Questions && (!answer || status != 200)) {
        // A load that brought no answer to judge has failed like a dropped one: no alert for
        // what the user never asked, and the buttons stay dim until a load succeeds.
        inFlight_ = Request::None;
        return;
    }
    if (!answer) {
        // Not an answer at all: in a run it counts as a refusal.
        refuse(std::nullopt);
    } else if (status != 200) {
        refuse(answer);
    } else {
        judge(*answer);
    }
    inFlight_ = Request::None;
    // Also reached after a refused answer or closing request, but not after a questions load
    // without a usable answer, which has returned above.
    loadCompleted_ = true;
    checkLoading();
}

void PremiumInfo::refuse(const std::optional<JsonValue>& answer) {
    // The view is restored before the dialog check, so the user can go on even where no alert can
    // be shown.
    if (views_) {
        if (inFlight_ == Request::Fixing) {
            views_->giveFinishBack();
        } else {
            views_->resetQuiz();
        }
    }
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    const JsonValue message = answer ? (*answer)["message"] : JsonValue();
    platform::DialogService::Alert alert;
    alert.title = confText("messages/input-error/title");
    // The server's own message wins; a missing, empty or non-text one falls back to the configured
    // text.
    alert.message = message.isString() && !message.asString().empty()
                        ? message.asString()
                        : confText("messages/input-error/message");
    alert.cancelLabel = "Close";
    dialogs->showAlert(std::move(alert));
}

int PremiumInfo::addQuestions(DataObject& parent, const JsonValue& list) {
    int added = 0;
    for (const JsonValue& record : list.elements()) {
        // Records without a whole-number id are skipped: ids 4, 5.5 and "6" add one node and
        // return 1.
        if (!record.isObject() || !integerId(record)) continue;
        parent.add(std::make_shared<DataObject>(QuizQuestion::fromJson(record)));
        ++added;
    }
    return added;
}

void PremiumInfo::judge(const JsonValue& answer) {
    if (views_) {
        // The closing request's answer comes while the final page is on screen: it stays.
        if (inFlight_ != Request::Fixing) views_->resetFinal();
        const JsonValue message = answer["message"];
        if (message.isString() && !message.asString().empty())
            views_->setFinalMessage(message.asString());
    }
    const JsonValue questions = answer["questions"];
    if (!dataHolder_ && questions.isArray() && !questions.empty()) {
        auto root = std::make_shared<DataObject>();
        // The root becomes the tree only if at least one question was usable; otherwise the rules
        // below decide as if none had come.
        if (addQuestions(*root, questions) > 0) {
            dataHolder_ = root;
            questionsAnswered_ = false;
            return;
        }
    }
    const JsonValue data = answer["data"];
    if (!dataHolder_ && inFlight_ == Request::Questions && !isOk(data)) {
        // A load with no usable question has nothing to ask: the callers go straight on.
        questionsAnswered_ = true;
        return;
    }
    if (isOk(data)) {
        questionsAnswered_ = true;
        questionCompleted();
        return;
    }
    if (inFlight_ == Request::Fixing) {
        // Already past the questions: only "ok" ends the run, anything else gives Finish back.
        if (views_) views_->giveFinishBack();
        return;
    }
    if (answer.isArray() && answer.empty()) {
        questionsAnswered_ = true;
    } else if (data.isArray() && !data.empty()) {
        DataObject* current = dataHolder_ ? dataHolder_->getCurrent() : nullptr;
        // Follow-up questions hang under the current one and keep the run open.
        if (current && addQuestions(*current, data) > 0) {
            questionsAnswered_ = false;
        } else if (dataHolder_) {
            // No question to hang them on (or none usable): nothing is added, the tree moves on.
            questionsAnswered_ = current ? !dataHolder_->goNext() : true;
        }
    } else if (dataHolder_) {
        // goNext returning false means no question is left, and that ends the asking.
        questionsAnswered_ = !dataHolder_->goNext();
    }
    afterRules();
}

void PremiumInfo::afterRules() {
    // The load itself shows nothing: the pages come only when a caller shows them.
    if (inFlight_ != Request::Answer || !views_) return;
    // Reads the current node again, since the rules in judge may have moved the tree or added to
    // it.
    if (!questionsAnswered_) {
        DataObject* current = dataHolder_ ? dataHolder_->getCurrent() : nullptr;
        if (current && current->getData()) views_->showQuestion(*current->getData(), 0);
        return;
    }
    views_->finished(true);
}

void PremiumInfo::questionCompleted() {
    // The quiz is hidden before the target runs, and listeners to STEPS_COMPLETED hear of it only
    // after the target's action has returned.
    if (views_) views_->hideQuiz();
    if (auto target = finalTarget_.lock(); target && !finalFunction_.empty())
        target->callByName(finalFunction_, finalArg_ ? &*finalArg_ : nullptr);
    dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, BMParams()));
}

void PremiumInfo::checkLoading() {
    for (const auto& held : loadingListeners_) {
        auto button = held.lock();
        // Buttons that no longer exist stay in the list as expired entries and are passed over.
        if (!button) continue;
        button->setTouchable(loadCompleted_);
        button->setAlpha(loadCompleted_ ? 1.0 : 0.5);
    }
}
