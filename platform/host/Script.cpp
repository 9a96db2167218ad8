/*
 * Turns the text of a run script into a checked Script, line by line, and stops at the first
 * problem. The first word decides: setting lines fill fields of the script and are refused once a
 * step has been read, while other verbs are looked up in a table that gives the step's kind and
 * the shape of its arguments. The arguments are then checked and stored by that shape. A problem
 * travels up as plain text, empty for none, and the parser puts the path and line number before
 * it.
 */
#include "platform/host/Script.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

using Kind = ScriptStep::Kind;

// What a step's arguments are: a fixed count of numbers, a text after them, or both.
enum class Shape {
    None, Numbers, Text, OptionalText, OptionalNumberText, Snapshot, FileText, LogIn, CountText
};

struct StepForm {
    Kind kind;
    Shape shape;
    // Read for Shape::Numbers alone; the other shapes fix their own count.
    std::size_t numbers = 0;
};

// Keyed by the verb as written in a script. A new verb needs an entry here, a Kind, and a case in
// ScriptRunner::perform.
const std::map<std::string, StepForm>& stepForms() {
    static const std::map<std::string, StepForm> forms = {
        {"wait", {Kind::Wait, Shape::Numbers, 1}},
        {"wait-for", {Kind::WaitFor, Shape::OptionalNumberText}},
        {"tap", {Kind::Tap, Shape::Numbers, 2}},
        {"tap-text", {Kind::TapText, Shape::Text}},
        {"drag", {Kind::Drag, Shape::Numbers, 5}},
        {"throw", {Kind::Throw, Shape::Numbers, 4}},
        {"type", {Kind::Type, Shape::Text}},
        {"key", {Kind::Key, Shape::Text}},
        {"expect-text", {Kind::ExpectText, Shape::Text}},
        {"expect-no-text", {Kind::ExpectNoText, Shape::Text}},
        {"expect-page", {Kind::ExpectPage, Shape::Text}},
        {"expect-stored", {Kind::ExpectStored, Shape::FileText}},
        {"snapshot", {Kind::Snapshot, Shape::Snapshot}},
        {"photo", {Kind::Photo, Shape::Text}},
        {"link", {Kind::Link, Shape::Text}},
        {"relaunch", {Kind::Relaunch, Shape::None}},
        {"log-in", {Kind::LogIn, Shape::LogIn}},
        {"release", {Kind::Release, Shape::OptionalText}},
        {"expect-held", {Kind::ExpectHeld, Shape::CountText}},
    };
    return forms;
}

// The carriage return counts as a blank, so lines with Windows ends, read in binary mode, lose it
// here.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole word must be used up: "12" gives 12, while "12ms" and an empty word give nothing.
// from_chars ignores the locale and takes no leading plus sign.
std::optional<double> number(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Splits off the first word; rest keeps its inner blanks.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    // The text must come trimmed, as a leading blank would make the first word empty.
    const auto space = text.find_first_of(" \t");
    if (space == std::string::npos) return {text, {}};
    return {text.substr(0, space), trimmed(text.substr(space))};
}

// Fills the step from the words after its verb; answers a problem, or empty.
std::string readArguments(const StepForm& form, const std::string& rest, ScriptStep& step) {
    switch (form.shape) {
        case Shape::None:
            return rest.empty() ? "" : "takes nothing after it";
        case Shape::Text:
            step.text = rest;
            return rest.empty() ? "needs a text" : "";
        case Shape::OptionalText:
            step.text = rest;
            return "";
        case Shape::OptionalNumberText: {
            auto [word, text] = firstWord(rest);
            const auto limit = number(word);
            // A leading number is the time limit only when a text follows it: "300 Saved" waits up
            // to 300 ms for "Saved", while "300" alone waits the default time for the text "300".
            if (limit && !text.empty()) {
                if (*limit < 0) return "needs a time of 0 or more";
                step.numbers.push_back(*limit);
                step.text = text;
            } else {
                step.numbers.push_back(Script::WAIT_FOR_DEFAULT_MS);
                step.text = rest;
            }
            return step.text.empty() ? "needs a text" : "";
        }
        case Shape::Snapshot: {
            std::istringstream words(rest);
            std::string file, reference, extra;
            // The third word is read only to notice that there is one; names with blanks therefore
            // cannot be given here.
            words >> file >> reference >> extra;
            step.text = file;
            step.reference = reference;
            if (file.empty()) return "needs a file";
            return extra.empty() ? "" : "takes a file and at most a reference picture";
        }
        case Shape::FileText: {
            auto [file, text] = firstWord(rest);
            const std::filesystem::path path(file);
            step.file = file;
            step.text = text;
            if (file.empty() || text.empty()) return "needs a file and a text";
            // Compares whole parts of the path, so "a/../b" is refused although it ends up inside,
            // while a name such as "a..b" passes.
            for (const auto& part : path)
                if (part == "..") return "needs a file inside the app storage";
            return path.is_relative() ? "" : "needs a file inside the app storage";
        }
        case Shape::CountText: {
            auto [word, text] = firstWord(rest);
            const auto count = number(word);
            // The cast drops a fraction, so 2.5 differs from 2 and is refused, while "2.0" passes.
            if (!count || *count < 0 || *count != static_cast<int>(*count))
                return "needs a count (a whole number) first";
            step.numbers.push_back(*count);
            // May stay empty, since a count alone is accepted.
            step.text = text;
            return "";
        }
        case Shape::LogIn: {
            // The password is the rest of the line, so it may hold blanks.
            auto [email, password] = firstWord(rest);
            step.text = email;
            step.password = password;
            return password.empty() ? "needs an e-mail and a password" : "";
        }
        case Shape::Numbers: {
            std::istringstream words(rest);
            for (std::string word; words >> word;) {
                const auto value = number(word);
                // Answers at once, so the problem names the word that could not be read and not
                // just a wrong count.
                if (!value) return "\"" + word + "\" is not a number";
                step.numbers.push_back(*value);
            }
            if (step.numbers.size() != form.numbers) {
                return "needs " + std::to_string(form.numbers) + " number" +
                       (form.numbers == 1 ? "" : "s");
            }
            // Times and coordinates share this rule, so a tap or drag cannot name a point left of
            // or above the stage's origin.
            for (double value : step.numbers)
                if (value < 0) return "needs numbers of 0 or more";
            return "";
        }
    }
    // Every shape returns above; this only gives the function an end.
    return "";
}

}  // namespace

std::optional<Script> Script::read(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path, error);
}

std::optional<Script> Script::parse(const std::string& text, const std::filesystem::path& path,
                                    std::string& error) {
    Script script;
    script.path = path;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Counts blank and comment lines too, so that the number matches the line in the file.
        ++number;
        const std::string line = trimmed(raw);
        // Only a # at the start makes a comment: "tap-text #3" keeps its text.
        if (line.empty() || line[0] == '#') continue;
        // Sets the error and gives nullopt, so each check below can leave with a single return.
        auto fail = [&](const std::string& why) {
            error = path.string() + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        auto [verb, rest] = firstWord(line);
        if (verb == "today") {
            if (!script.steps.empty()) return fail("today belongs before the first step");
            Script::Day day;
            char dash1 = 0, dash2 = 0;
            std::istringstream date(rest);
            // The dashes are read as characters of their own, so a month written 05 comes out as
            // 5. The end-of-input test refuses anything that follows the day.
            if (!(date >> day.year >> dash1 >> day.month >> dash2 >> day.day) || dash1 != '-' ||
                dash2 != '-' || !date.eof() || day.month < 1 || day.month > 12 || day.day < 1 ||
                day.day > 31)
                return fail("today needs a date YYYY-MM-DD");
            script.today = day;
            continue;
        }
        if (verb == "request-time-out") {
            if (!script.steps.empty()) return fail(verb + " belongs before the first step");
            long ms = 0;
            // The end pointer is compared as well, because from_chars stops without an error at
            // the first character that is no digit, as in "500ms".
            const auto [end, problem] = std::from_chars(rest.data(), rest.data() + rest.size(), ms);
            if (problem != std::errc() || end != rest.data() + rest.size() || ms <= 0)
                return fail(verb + " needs a whole number of milliseconds above 0");
            script.requestTimeoutMs = ms;
            continue;
        }
        if (verb == "open" || verb == "position" || verb == "reset" || verb == "inject" ||
            verb == "quiet-arrival") {
            if (!script.steps.empty()) return fail(verb + " belongs before the first step");
            // Controls add up in the order written, each with its line, while a second open or
            // position line replaces the first.
            if (verb == "reset" || verb == "quiet-arrival") {
                if (!rest.empty()) return fail(verb + " takes nothing after it");
                script.controls.push_back({verb, "", number});
            } else if (rest.empty()) {
                return fail(verb + " needs a value");
            } else if (verb == "inject") {
                script.controls.push_back({"inject", rest, number});
            } else if (verb == "open") {
                script.openLink = rest;
            } else {
                script.position = rest;
            }
            continue;
        }
        auto form = stepForms().find(verb);
        if (form == stepForms().end()) return fail("no step is called \"" + verb + "\"");
        ScriptStep step;
        step.kind = form->second.kind;
        step.line = number;
        step.source = line;
        // A failed check can leave the step half filled; it is dropped along with the script.
        const std::string problem = readArguments(form->second, rest, step);
        if (!problem.empty()) return fail(verb + " " + problem);
        script.steps.push_back(std::move(step));
    }
    // A text without steps is accepted, so a caller that needs one must look, as ScriptRunner::act
    // does.
    return script;
}

}  // namespace platform
