/*
 * Fetches the description of the game and, once it is complete, writes its texts into the windows
 * and opens the rules tab. loadGameInfo starts the request, gameAnswered checks the answer, and
 * applyGame fills the windows, enables the tabs and reports INFO_LOADED. A load that fails
 * outright is sent again by the timer. build must come before loadGameInfo, because the address is
 * read from conf.
 */
#include "main/lx/ArthuntData.h"

#include "main/BMEvent.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"

using platform::JsonValue;
using platform::text::HtmlMarkup;
using platform::text::TextCase;

namespace {

// These keys must all be present, whatever their values; those in the next list must also hold
// strings, as they are used as text.
const char* const kGameKeys[] = {"title",        "subtitle",          "opening_date",
                                 "closing_date", "prize_description", "galleries",
                                 "exhibitions"};
const char* const kTextKeys[] = {"title", "subtitle", "opening_date", "closing_date"};

// Server text as it enters the window markup: upper-cased, then escaped, so that neither
// changes a tag or an entity.
std::string upperText(const JsonValue& value) {
    // Escaping first would let the upper-casing change the names of the entities as well.
    return HtmlMarkup::escapeText(TextCase::upper(value.asString()));
}

}  // namespace

ArthuntData::ArthuntData() {
    // The rules fit most screens; a drag from the view button must still not count as a tap.
    _scrollingAlways = true;
    _gameInfoTimer = std::make_shared<platform::Timer>(INFO_TIMER_DELAY, 1);
    _gameInfoTimer->addEventListener(platform::Timer::TIMER_COMPLETE,
                                     [this](platform::Event&) { sendGameRequest(); });
}

// The timer and the loader hold callbacks that use this object, so both are ended here.
ArthuntData::~ArthuntData() {
    _gameInfoTimer->stop();
    if (_gameLoader) _gameLoader->close();
}

// The first windows given are kept for as long as they live, and later calls are ignored until
// then. The hold is weak, so the windows' owner decides when they go. Of their MISC reports only
// "intro" and "need-to-login" are passed on.
void ArthuntData::setWindows(const std::shared_ptr<ArthuntMultiwindows>& windows) {
    if (!windows || !windows_mc.expired()) return;
    windows_mc = windows;
    windows->addEventListener(BMEvent::MISC, [this](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        if (!report) return;
        const auto code = report->params.string("code");
        if (code == "intro" || code == "need-to-login") dispatchEvent(*report->clone());
    });
}

// Only the first call counts; a later one with another section changes nothing.
void ArthuntData::build(const platform::XmlNode& section, const std::string& type,
                        const std::string& align) {
    if (_built) return;
    _built = true;
    conf = section;
    _type = type;
    _align = align;
    selectTab(RULES_TAB);
}

// Clearing the flag also drops the running load and the held data and disables the tabs; setting
// it loads nothing.
void ArthuntData::setWasLaunched(bool launched) {
    _wasLaunched = launched;
    if (!launched) resetLoadGameInfo();
}

void ArthuntData::loadGameInfo() {
    resetLoadGameInfo();
    sendGameRequest();
}

void ArthuntData::resetLoadGameInfo() {
    dropGameLoad();
    _gameData.reset();
    if (tabs_mc) tabs_mc->setEnable(false);
}

// The loader is moved out before it is closed, so a callback arriving during the close no longer
// matches _gameLoader and is ignored. Resetting the timer also calls off a waiting retry.
void ArthuntData::dropGameLoad() {
    if (_gameLoader) {
        auto dropped = std::move(_gameLoader);
        dropped->close();
    }
    _gameInfoStatus = 0;
    _gameInfoTimer->reset();
}

void ArthuntData::sendGameRequest() {
    if (_gameLoader) {
        auto dropped = std::move(_gameLoader);
        dropped->close();
    }
    _gameInfoStatus = 0;
    platform::HttpRequest request;
    request.url = conf.childText("info-src");
    _gameLoader = platform::HttpLoader::create();
    // Kept only to compare identity, never to reach the loader: a callback from a replaced loader
    // finds another pointer and does nothing.
    const platform::HttpLoader* mine = _gameLoader.get();
    _gameLoader->onStatus([this, mine](const platform::HttpStatusEvent& event) {
        if (_gameLoader.get() == mine) _gameInfoStatus = event.status();
    });
    _gameLoader->onComplete([this, mine](const platform::HttpCompleteEvent& event) {
        if (_gameLoader.get() != mine) return;
        // The local keeps the loader alive until its callback returns, while _gameLoader is
        // already empty and loading() style checks or a new request see no load in progress.
        auto done = std::move(_gameLoader);
        gameAnswered(event.status(), event.text());
    });
    _gameLoader->onError([this, mine](const platform::HttpErrorEvent&) {
        if (_gameLoader.get() != mine) return;
        auto done = std::move(_gameLoader);
        _gameInfoStatus = 0;
        // Retried quietly until a reset.
        _gameInfoTimer->reset();
        _gameInfoTimer->start();
    });
    _gameLoader->load(request);
}

// An answer with another status, or one that does not parse, leaves the earlier data in place and
// is not retried; only the loader's error starts the timer.
void ArthuntData::gameAnswered(int status, const std::string& body) {
    _gameInfoStatus = status;
    if (status != 200) return;
    auto parsed = JsonValue::parse(body);
    // Text that is not JSON counts as no answer.
    if (!parsed) return;
    // The answer is kept even when it does not describe a game, but then the tabs stay as they
    // were and nothing is reported.
    _gameData = std::move(*parsed);
    if (!describesGame(*_gameData)) return;
    applyGame();
}

bool ArthuntData::describesGame(const JsonValue& answer) {
    const JsonValue game = answer["data"];
    if (!game.isObject()) return false;
    for (const char* key : kGameKeys)
        if (!game.has(key)) return false;
    for (const char* key : kTextKeys)
        if (!game[key].isString()) return false;
    return true;
}

// Expects a game that passed describesGame. Both bodies begin with the same dates and subtitle;
// the guest text adds the curator's name, escaped like the server's text. The prize description
// keeps its own case.
ArthuntData::GameTexts ArthuntData::gameTexts(const JsonValue& game, const std::string& curator) {
    const std::string title = upperText(game["title"]);
    const std::string opening =
        BMUtils::formatDate(game["opening_date"].asString(), "[mon-num]/[day]");
    const std::string closing =
        BMUtils::formatDate(game["closing_date"].asString(), "[mon-num]/[day]");
    const std::string dates = opening + " - " + closing + "<br>" + upperText(game["subtitle"]);
    GameTexts texts;
    texts.titleLine = "<font size='75'>" + title;
    texts.introBody = dates + TextCase::upper("<br><br><br>Ready? Here are the four simple steps");
    texts.guestBody = dates +
                      TextCase::upper(
                          "<br><br><br>Join the walk through<br>7 galleries, featuring some "
                          "of the most exciting shows in Chelsea right now, specially "
                          "selected by ") +
                      HtmlMarkup::escapeText(TextCase::upper(curator)) +
                      TextCase::upper(" for you");
    texts.prize = game["prize_description"].asString();
    return texts;
}

// The windows and the tabs are each optional here. INFO_LOADED goes out last, so its listeners
// find the texts and the rules tab already set.
void ArthuntData::applyGame() {
    const GameTexts texts = gameTexts((*_gameData)["data"], conf.childText("curator-name"));
    if (auto windows = windows_mc.lock()) {
        windows->setInfo2(ArthuntMultiwindows::INTRO, texts.titleLine);
        windows->setInfo2(ArthuntMultiwindows::NEED_TO_LOGIN, texts.titleLine);
        windows->setInfo(ArthuntMultiwindows::INTRO, texts.introBody);
        windows->setInfo(ArthuntMultiwindows::NEED_TO_LOGIN, texts.guestBody);
        windows->setInfo2(ArthuntMultiwindows::PRIZE, texts.prize);
    }
    if (tabs_mc) {
        tabs_mc->setEnable(true);
        tabs_mc->setId(RULES_TAB);
    }
    selectTab(RULES_TAB);
    BMEvent loaded(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(loaded);
}

// The second argument is not used. Like the two calls below, this does nothing once the windows
// are gone.
void ArthuntData::showWindow(int index, bool, double delay) {
    if (auto windows = windows_mc.lock()) windows->showWindow(index, delay);
}

void ArthuntData::enableWindowButton(int index, bool on) {
    if (auto windows = windows_mc.lock()) windows->enableWindowButton(index, on);
}

void ArthuntData::closeWindows() {
    if (auto windows = windows_mc.lock()) windows->closeWindows();
}
