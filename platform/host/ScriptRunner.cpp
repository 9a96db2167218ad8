/*
 * Plays the steps of a parsed script against the headless host and stops at the first one that
 * fails. Each step answers a problem text, or nothing when it held, and a problem is logged
 * together with the texts on screen. Steps find their targets in one list of visible texts,
 * ordered so that later entries count as lying on top. Input steps let a frame pass afterwards, so
 * the next step meets the app's reaction. Passing time goes frame by frame and also hands a
 * waiting photo to the source the app has opened.
 */
#include "platform/host/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/render/PictureCompare.h"
#include "platform/storage/AppStorage.h"

namespace platform {

namespace {

using Kind = ScriptStep::Kind;

// The virtual time between the press and the release of a tap.
constexpr double kTapHoldMs = 50;
// A drag of 200 ms thus moves every 20 ms, by a tenth of the way each time.
constexpr int kDragMoves = 10;
// A throw: a short, quick stroke, as a flick of a finger.
constexpr double kThrowMs = 80;
// One move every 80 / 4 = 20 ms, each a quarter of the stroke.
constexpr int kThrowMoves = 4;
// The longest a snapshot waits for the map tiles on their way.
constexpr double kTileSettleMs = 5000;

// Names match only in lower case as listed; "return" and "enter" give the same code.
std::optional<int> keyCode(const std::string& name) {
    static const std::map<std::string, int> codes = {
        {"return", KeyEvent::ENTER},  {"enter", KeyEvent::ENTER},
        {"back", KeyEvent::BACK},     {"escape", KeyEvent::ESCAPE},
        {"tab", KeyEvent::TAB},       {"backspace", KeyEvent::BACKSPACE},
        {"delete", KeyEvent::DELETE}, {"left", KeyEvent::LEFT},
        {"right", KeyEvent::RIGHT},   {"up", KeyEvent::UP},
        {"down", KeyEvent::DOWN},     {"home", KeyEvent::HOME},
        {"end", KeyEvent::END},
    };
    auto found = codes.find(name);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::string describe(const VisibleText& text) {
    std::ostringstream line;
    line << "\"" << text.text << "\"";
    // Dialog texts are added without a box, so they are described by their kind instead of a
    // place.
    if (text.box.isEmpty()) {
        line << (text.source == VisibleText::Source::DialogButton ? " (dialog button)"
                                                                  : " (dialog)");
    } else {
        line << " at " << std::lround(text.box.x) << "," << std::lround(text.box.y) << " "
             << std::lround(text.box.width) << "x" << std::lround(text.box.height);
    }
    return line.str();
}

// Appends what can be read of the dialogs, the date picker last, so a search from the end meets
// the picker's texts first. Button 0 is cancel; an alert's other labels count from 1, and the
// picker's accept is 1.
void addDialogTexts(const DialogService& dialogs, std::vector<VisibleText>& texts) {
    using Source = VisibleText::Source;
    auto add = [&texts](const std::string& text, Source source, int button = -1) {
        // An empty label is left out but keeps its number: if the first of two other labels is
        // empty, the second is still button 2.
        if (!text.empty()) texts.push_back({text, {}, source, nullptr, button});
    };
    for (const auto& progress : dialogs.progressDialogs()) {
        add(progress.title, Source::Dialog);
        add(progress.message, Source::Dialog);
    }
    if (!dialogs.alerts().empty()) {
        // Only the top alert can be read: it covers the ones below.
        const auto& alert = dialogs.alerts().back();
        add(alert.title, Source::Dialog);
        add(alert.message, Source::Dialog);
        add(alert.cancelLabel, Source::DialogButton, 0);
        for (std::size_t i = 0; i < alert.otherLabels.size(); ++i)
            add(alert.otherLabels[i], Source::DialogButton, static_cast<int>(i) + 1);
    }
    if (const auto& picker = dialogs.datePicker()) {
        add(picker->options.title, Source::Dialog);
        add(picker->options.cancelLabel, Source::DialogButton, 0);
        add(picker->options.acceptLabel, Source::DialogButton, 1);
    }
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, HeadlessServices& services, const Script& script,
                           ScriptHooks hooks)
    : host_(host), services_(services), script_(script), hooks_(std::move(hooks)) {
    // Notes the launches made so far, so that only later ones count as the app asking for a
    // picture; an absent source counts 0. The counts are matched by index, so the order here must
    // be the one in deliverPhoto.
    for (const auto& source : {services_.camera, services_.photoRoll, services_.fileBrowser})
        launchesSeen_.push_back(source ? source->launches().size() : 0);
}

// Answers 0 when every step from first onwards held and 1 at the first problem. The index fits the
// one a relaunch step hands to its hook, which is that of the step after it. A first at or past
// the end runs nothing and answers 0.
int ScriptRunner::run(std::size_t first) {
    for (std::size_t index = first; index < script_.steps.size(); ++index) {
        std::optional<std::string> problem;
        try {
            problem = perform(script_.steps[index], index);
        } catch (const HeadlessHost::SettleTimeout& busy) {
            // A host that cannot settle throws out of whatever step was passing time; it counts as
            // that step's failure and is reported like any other.
            problem = busy.what();
        }
        if (problem) {
            report(script_.steps[index], *problem);
            return 1;
        }
    }
    return 0;
}

// The order carries meaning: tree, notice, native inputs, dialogs. findText and tapText read the
// list from the end, so the later groups win over the earlier ones.
std::vector<VisibleText> ScriptRunner::visibleTexts() {
    std::vector<VisibleText> texts = treeTexts(host_.stage());
    if (host_.notice().isShown()) {
        texts.push_back({host_.notice().text(), host_.notice().box(), VisibleText::Source::Notice});
    }
    if (services_.textInputs) {
        for (const auto& input : services_.textInputs->alive()) {
            if (!input->visible() || input->text().empty()) continue;
            std::string shown = input->text();
            if (input->displayAsPassword()) {
                shown.clear();
                // One bullet for each count of length(), so searches and the failure report see
                // the bullets in place of the password.
                for (std::size_t i = 0; i < input->length(); ++i)
                    shown += "\u2022";
            }
            texts.push_back({shown, input->viewport(), VisibleText::Source::TextInput});
        }
    }
    if (services_.dialogs) addDialogTexts(*services_.dialogs, texts);
    return texts;
}

// Moves the clock by ms, at most one frame at a time: were a frame 16 ms, 50 ms would go as 16,
// 16, 16 and 2. Without a condition it runs the full time and answers true; with one it stops as
// soon as that holds, and answers false when the time runs out first. A negative time counts as 0.
bool ScriptRunner::passTime(double ms, const std::function<bool()>& until) {
    // The host settles before each frame (answers in, picture jobs done), so the clock moves by
    // exactly the step's time whatever the machine's load.
    const double end = host_.nowMs() + std::max(ms, 0.0);
    while (true) {
        // Tested before any time passes and again after each advance, the last included. A
        // condition that already holds costs no time, and even a limit of 0 tests it once.
        if (until && until()) return true;
        const double left = end - host_.nowMs();
        // Adding up fractions of a millisecond can leave a tiny rest; it counts as the end, not as
        // one more frame.
        if (left <= 1e-9) return !until;
        host_.advance(std::min(left, HeadlessHost::FRAME_MS));
        deliverPhoto();
    }
}

// Gives the picture set by a photo step to the source that has been launched since the last look.
// Runs after each advance of the clock, as the app may open a source in any frame.
void ScriptRunner::deliverPhoto() {
    const std::shared_ptr<HeadlessPhotoSource> sources[] = {services_.camera, services_.photoRoll,
                                                            services_.fileBrowser};
    for (std::size_t i = 0; i < launchesSeen_.size(); ++i) {
        if (!sources[i] || sources[i]->launches().size() == launchesSeen_[i]) continue;
        // The launch counts as seen even when no picture is waiting, so the photo step must come
        // before the step that makes the app open the source.
        launchesSeen_[i] = sources[i]->launches().size();
        if (!photo_) continue;
        const std::filesystem::path photo = *photo_;
        // Cleared before choose, hence the copy above: one photo step serves one launch, and
        // anything that choose sets off finds no picture waiting.
        photo_.reset();
        sources[i]->choose(photo);
    }
}

bool ScriptRunner::dialogUp() const {
    return services_.dialogs && services_.dialogs->hasModal();
}

// An exact match wins over a partial one, even one lying higher: with "Save" below "Save as",
// asking for "Save" gives the lower text. Among equals the topmost wins.
std::optional<VisibleText> ScriptRunner::findText(const std::string& text) {
    const auto texts = visibleTexts();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        if (it->text == text) return *it;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        if (it->text.find(text) != std::string::npos) return *it;
    return std::nullopt;
}

// Plays one step given as a line of script, read by the same parser, so the same verbs and checks
// hold. Parse errors name "step" in place of a file, as in "step:1: ...".
std::optional<std::string> ScriptRunner::act(const std::string& line) {
    std::string error;
    const auto script = Script::parse(line, "step", error);
    if (!script) return error;
    // A lone setting or comment line gives no step and two step lines give two, so both are
    // refused. So is a relaunch, which goes on from an index in the running script that this step
    // does not have.
    if (script->steps.size() != 1 || script->steps[0].kind == Kind::Relaunch)
        return "\"" + line + "\" is not one step that can be made part of another";
    // The index lies past the last step; only a relaunch reads it, and that is refused above.
    if (auto problem = perform(script->steps[0], script_.steps.size()))
        return line + ": " + *problem;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const ScriptStep& step, std::size_t index) {
    // Indexed below without checks: the parser has made sure that each kind has the numbers it
    // needs, so a step built by other means must fill them too.
    const auto& n = step.numbers;
    switch (step.kind) {
        case Kind::Wait:
            passTime(n[0]);
            return std::nullopt;
        case Kind::WaitFor:
            if (passTime(n[0], [&] { return findText(step.text).has_value(); }))
                return std::nullopt;
            return "no visible text showed \"" + step.text + "\" within " +
                   std::to_string(std::lround(n[0])) + " ms";
        case Kind::Tap:
            return tap(n[0], n[1]);
        case Kind::TapText:
            return tapText(step.text);
        case Kind::Drag:
            return drag({n[0], n[1]}, {n[2], n[3]}, n[4], kDragMoves);
        case Kind::Throw:
            return drag({n[0], n[1]}, {n[2], n[3]}, kThrowMs, kThrowMoves);
        case Kind::Type:
            // The cast also fails when nothing has the focus, as a null pointer casts to null.
            if (!dynamic_cast<TextInputHeadless*>(TextInput::focused())) {
                return "no text input has the focus";
            }
            host_.key(KeyEvent::textInput(step.text));
            passTime(HeadlessHost::FRAME_MS);
            return std::nullopt;
        case Kind::Key:
            return key(step.text);
        case Kind::ExpectText:
            if (findText(step.text)) return std::nullopt;
            return "no visible text contains \"" + step.text + "\"";
        case Kind::ExpectNoText:
            if (auto found = findText(step.text))
                return "a visible text shows it: " + describe(*found);
            return std::nullopt;
        case Kind::ExpectPage: {
            std::string shown;
            if (!hooks_.isPage) return "this program has no pages";
            if (hooks_.isPage(step.text, shown)) return std::nullopt;
            return "the page on screen is " + shown;
        }
        case Kind::ExpectStored:
            return expectStored(step);
        case Kind::Snapshot:
            return snapshot(step);
        case Kind::Photo: {
            const std::filesystem::path photo = script_.folder() / step.text;
            // Checked now, so a missing picture fails at this step and not later, when the app
            // asks for one.
            if (!std::filesystem::is_regular_file(photo)) return "no picture at " + photo.string();
            // Only kept here until a source is launched; another photo step before that replaces
            // it.
            photo_ = photo;
            return std::nullopt;
        }
        case Kind::Link:
            // As the system hands a link to the running app: delivered at the next pump.
            if (!services_.application) return "this program has no application service";
            services_.application->invoke(Application::linkArguments(step.text));
            passTime(HeadlessHost::FRAME_MS);
            return std::nullopt;
        case Kind::Relaunch:
            // A relaunch that works is not expected to come back, so a hook that returns, like a
            // missing hook, ends in the problem below.
            if (hooks_.relaunch) hooks_.relaunch(index + 1);
            return "the program could not start again";
        case Kind::LogIn:
            if (!hooks_.logIn) return "this program has no log-in";
            return hooks_.logIn(*this, step.text, step.password);
        case Kind::Release: {
            if (!hooks_.release) return "this run has no server to release answers";
            if (auto problem = hooks_.release(step.text)) return *problem;
            // The released answers come in before the next frame.
            passTime(HeadlessHost::FRAME_MS);
            return std::nullopt;
        }
        case Kind::ExpectHeld: {
            if (!hooks_.heldCount) return "this run has no server to ask what it holds";
            // A frame first: its settling waits until every request asked for so far is either
            // answered or held, so none is still on its way to the server.
            passTime(HeadlessHost::FRAME_MS);
            std::string problem;
            const auto held = hooks_.heldCount(step.text, problem);
            // No answer differs from an answer of 0: here the count could not be had at all, and
            // problem says why.
            if (!held) return "the server cannot say what it holds: " + problem;
            // The parser has refused fractions and negative counts, so the cast keeps the value.
            const auto wanted = static_cast<std::size_t>(step.numbers[0]);
            if (*held == wanted) return std::nullopt;
            return "the server holds " + std::to_string(*held) + " request" +
                   (*held == 1 ? "" : "s") +
                   (step.text.empty() ? std::string() : " of " + step.text) + ", not " +
                   std::to_string(wanted);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::tap(double x, double y) {
    // The list of visible texts holds no place for dialog buttons, so a point cannot be matched to
    // one; they are answered by their text.
    if (dialogUp()) return "a dialog covers the screen; tap-text one of its buttons";
    if (services_.textInputs) {
        // A native input lies over the display and takes the tap itself.
        for (const auto& input : services_.textInputs->alive()) {
            if (input->visible() && input->viewport().contains({x, y})) {
                // The input only gets the focus; no pointer event is sent, so nothing in the tree
                // beneath it sees the tap.
                input->focus();
                passTime(HeadlessHost::FRAME_MS);
                return std::nullopt;
            }
        }
    }
    // As on a phone or a desktop, a tap elsewhere closes the keyboard and still reaches the tree.
    if (auto* focused = dynamic_cast<TextInputHeadless*>(TextInput::focused())) focused->blur();
    host_.pointerDown(x, y);
    // Time passes between press and release, so the app gets to handle the press, and anything
    // timed by it, before the release arrives.
    passTime(kTapHoldMs);
    host_.pointerUp(x, y);
    passTime(HeadlessHost::FRAME_MS);
    return std::nullopt;
}

// Looks among the dialog buttons first and presses through the dialog service. Only with no dialog
// up does it look for a text on the stage and tap the middle of its box.
std::optional<std::string> ScriptRunner::tapText(const std::string& text) {
    const auto texts = visibleTexts();
    auto matches = [&text](const VisibleText& shown, bool exact) {
        return exact ? shown.text == text : shown.text.find(text) != std::string::npos;
    };
    // All buttons are tried for an exact match before any partial one, so "OK" does not press "OK
    // to all" while a plain "OK" is there.
    for (bool exact : {true, false}) {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            if (it->source != VisibleText::Source::DialogButton || !matches(*it, exact)) continue;
            // Alerts go first: a button's number is read as the picker's only while no alert is
            // up.
            if (services_.dialogs->alerts().empty() && services_.dialogs->datePicker()) {
                // The picker's buttons: cancel, or accept the day it shows.
                if (it->button == 0) {
                    services_.dialogs->cancelPicker();
                } else {
                    services_.dialogs->pickDate(services_.dialogs->datePicker()->selection);
                }
            } else {
                services_.dialogs->press(it->button);
            }
            passTime(HeadlessHost::FRAME_MS);
            return std::nullopt;
        }
    }
    if (dialogUp()) return "a dialog covers the screen and has no button \"" + text + "\"";
    // The topmost text that reaches its own button wins, then any that reaches something.
    const VisibleText* best = nullptr;
    Reach bestReach = Reach::Nothing;
    bool bestExact = false;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        // A text without a box has no middle to tap.
        if (it->box.isEmpty() || !matches(*it, false)) continue;
        const Reach reach = reachAt(host_.stage(), *it);
        const bool exact = matches(*it, true);
        if (reach == Reach::Nothing) continue;
        // Exactness ranks before reach: an exact text that reaches something beats a partial one
        // that reaches its own button. Between two equally exact texts, Own replaces another
        // reach; otherwise the one met first, the topmost, stays.
        if (!best || (exact && !bestExact) ||
            (exact == bestExact && reach == Reach::Own && bestReach != Reach::Own)) {
            best = &*it;
            bestReach = reach;
            bestExact = exact;
        }
    }
    if (!best) {
        // Tells a text that shows but cannot be tapped from one that is not there, as the two call
        // for different corrections in the script.
        if (findText(text)) return "\"" + text + "\" shows, but nothing there takes a tap";
        return "no visible text contains \"" + text + "\"";
    }
    // Goes through tap, so a native input over that point still takes it. A box at x 10 and 40
    // wide is tapped at x 30.
    return tap(best->box.x + best->box.width / 2, best->box.y + best->box.height / 2);
}

std::optional<std::string> ScriptRunner::drag(Point from, Point to, double durationMs, int moves) {
    if (dialogUp()) return "a dialog covers the screen";
    // Unlike a tap, a drag goes to the host even where it starts on a native input, and it leaves
    // the focus as it is.
    host_.pointerDown(from.x, from.y);
    for (int i = 1; i <= moves; ++i) {
        // Time passes before each move, so the last move lands on the end point when the duration
        // is up and the release follows with no pause. From 0 to 100 in 4 moves the pointer passes
        // 25, 50, 75 and 100.
        passTime(durationMs / moves);
        const double t = static_cast<double>(i) / moves;
        host_.pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    host_.pointerUp(to.x, to.y);
    passTime(HeadlessHost::FRAME_MS);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::key(const std::string& name) {
    const auto code = keyCode(name);
    if (!code) return "no key is called \"" + name + "\" (return, back, escape, tab, ...)";
    // Escape and back answer an open alert first, then an open picker. With neither up, they go to
    // the app as other keys do.
    const bool closes = *code == KeyEvent::ESCAPE || *code == KeyEvent::BACK;
    if (closes && services_.dialogs && !services_.dialogs->alerts().empty()) {
        // As on a phone or a desktop: the key answers the alert's cancel button.
        if (!services_.dialogs->press(0)) return "the alert has no cancel button";
    } else if (closes && services_.dialogs && services_.dialogs->datePicker()) {
        services_.dialogs->cancelPicker();
    } else {
        // Press and release are sent with no time between them; the frame that follows lets the
        // app react to both.
        host_.key(KeyEvent(KeyEvent::KEY_DOWN, *code, KeyEvent::None));
        host_.key(KeyEvent(KeyEvent::KEY_UP, *code, KeyEvent::None));
    }
    passTime(HeadlessHost::FRAME_MS);
    return std::nullopt;
}

// Looks for the text anywhere in the file as it is on disk at this moment. No time passes here, so
// whatever writes the file must have finished in an earlier step. On a mismatch the whole content
// goes into the problem.
std::optional<std::string> ScriptRunner::expectStored(const ScriptStep& step) {
    const std::filesystem::path path = AppStorage::directory() / step.file;
    std::ifstream file(path, std::ios::binary);
    if (!file) return "the app storage holds no " + step.file;
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().find(step.text) != std::string::npos) return std::nullopt;
    return step.file + " does not contain \"" + step.text + "\"; it holds:\n" + text.str();
}

std::optional<std::string> ScriptRunner::snapshot(const ScriptStep& step) {
    // The map's tiles come over the wire like any answer; the picture waits for them.
    if (auto map = std::dynamic_pointer_cast<MapViewDesktop>(Services::mapView());
        map && map->exists() && map->visible())
        passTime(kTileSettleMs, [&map] { return !map->tilesLoading(); });
    // The result of the wait is not looked at: when the time runs out, the picture is taken with
    // the tiles that are there. The file name is used as written, whereas the reference is found
    // from the script's folder.
    const std::filesystem::path file = step.text;
    if (!host_.snapshot(file.string())) return "cannot write " + file.string();
    if (step.reference.empty()) return std::nullopt;
    // The picture's path without its extension, so "out/home.png" gives "out/home".
    std::filesystem::path stem = file;
    stem.replace_extension();
    const ReferenceCheck check =
        checkReference(host_.frame().surface(), script_.folder() / step.reference, stem,
                       PictureTolerance{}, rewriteReferencesRequested());
    if (check.passed) return std::nullopt;
    return check.message;
}

// Begins with path and line, as the parser's errors do. The texts are gathered anew and listed in
// full, so a failed search can be compared with what the screen showed at that moment.
void ScriptRunner::report(const ScriptStep& step, const std::string& problem) {
    std::ostringstream text;
    text << script_.path.string() << ":" << step.line << ": " << step.source << "\n  " << problem
         << "\n  visible texts:";
    const auto texts = visibleTexts();
    if (texts.empty()) text << " none";
    for (const auto& shown : texts)
        text << "\n    " << describe(shown);
    Log::error(text.str());
}

}  // namespace platform
