/*
 * Turns the program's arguments into options in one pass from left to right, then checks which
 * options may be combined. Problems are recorded rather than thrown, and reading goes on after
 * one. The reverse path rebuilds an argument list for a scripted run that starts again, and the
 * parser reads the step back from it through an internal option.
 */
#include "main/entry/CommandLine.h"

#include <charconv>

#include "platform/device/DeviceSettings.h"
#include "platform/net/Url.h"

namespace {

// Internal: what a scripted run passes to itself when it starts again for a later launch.
constexpr const char* kResumeOption = "--script-resume";

// Matching the whole name or the name plus "=" keeps "--script-resume=3" from being taken for
// "--script".
bool named(const std::string& argument, const std::string& name) {
    return argument == name || argument.rfind(name + "=", 0) == 0;
}

}  // namespace

const char* CommandLine::usageLine() {
    return "usage: easelry [--headless [--snapshot FILE | --script FILE]] [--server URL] "
           "[--open URL] [--position LAT,LNG] [--photo FILE] [--photo-folder DIR] "
           "[--analytics-endpoint URL] [--installed-version V] [--help]";
}

const char* CommandLine::helpText() {
    return "The art guide in a phone-sized window, or headless without a display.\n"
           "\n"
           "  --headless              no window: the virtual clock and a picture of the screen\n"
           "  --snapshot FILE         with --headless: start, wait for Home, write it as PNG\n"
           "  --script FILE           with --headless: carry out a journey's steps (for tests;\n"
           "                          see tests/journeys/README.md); exit 1 at a failed step\n"
           "  --server URL            the web service instead of the configuration's (http or\n"
           "                          https)\n"
           "  --open URL              a link that opens the app\n"
           "  --position LAT,LNG      the device's position (none: location is off)\n"
           "  --photo FILE            the picture the camera and the pickers give\n"
           "  --photo-folder DIR      the window's picture picker starts there; headless, the\n"
           "                          newest picture there is taken\n"
           "  --analytics-endpoint URL  where analytics lines are posted\n"
           "  --installed-version V   the version number the app believes is installed\n"
           "  --help                  this text\n"
           "\n"
           "Exit status: 0 done, 1 failed (no display, a failed journey step), 2 bad options.\n";
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine options;
    // Only the first problem is kept, so a later one that merely follows from it does not hide the
    // cause.
    auto fail = [&options](std::string problem) {
        if (options.problem.empty()) options.problem = std::move(problem);
    };
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // Without an "=", find returns npos and substr gives the whole argument as the name.
        const std::string name = argument.substr(0, argument.find('='));
        // "--script=a" gives "a", and "--script a" takes the next argument and moves index past
        // it, whatever that argument looks like. "--script=" gives an empty value without a
        // problem; a bare "--script" at the end records one.
        auto value = [&]() -> std::string {
            if (argument.size() > name.size()) return argument.substr(name.size() + 1);
            if (index + 1 < argc) return argv[++index];
            fail(name + " needs a value");
            return {};
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (named(argument, "--server")) {
            options.server = value();
            if (options.problem.empty() && !platform::Url::isHttp(options.server))
                fail("--server needs an http or https URL, not \"" + options.server + "\"");
        } else if (named(argument, "--snapshot")) {
            options.snapshot = value();
        } else if (named(argument, "--script")) {
            options.script = value();
        } else if (named(argument, kResumeOption)) {
            const std::string step = value();
            auto [end, error] =
                std::from_chars(step.data(), step.data() + step.size(), options.resumeStep);
            // The whole text must be a number of zero or more: "3x" stops before its end, "-1" is
            // negative, and an empty value gives a conversion error.
            if (error != std::errc() || end != step.data() + step.size() || options.resumeStep < 0)
                fail(std::string(kResumeOption) + " needs a step number");
        } else if (platform::DeviceSettings::isOption(name)) {
            // "--photo a.png" is stored as two entries and "--photo=a.png" as one, so the device
            // settings see the form the user typed.
            options.deviceArguments.push_back(argument);
            if (argument.size() == name.size()) {
                if (index + 1 >= argc)
                    fail(name + " needs a value");
                else
                    options.deviceArguments.push_back(argv[++index]);
            }
        } else {
            fail("unknown option " + argument);
        }
    }
    // These checks wait until the loop is over because the options may come in any order.
    if (!options.snapshot.empty() && !options.script.empty())
        fail("--snapshot and --script do not go together");
    if ((!options.snapshot.empty() || !options.script.empty()) && !options.headless)
        fail(std::string(options.script.empty() ? "--snapshot" : "--script") + " needs --headless");
    return options;
}

std::vector<std::string> CommandLine::relaunchArguments(int argc, const char* const* argv,
                                                        int step) {
    std::vector<std::string> arguments{argv[0]};
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // A later launch is a plain one: the link opened the first launch only.
        const bool dropped = named(argument, "--open") || named(argument, kResumeOption);
        if (!dropped) {
            arguments.push_back(argument);
        } else if (argument.find('=') == std::string::npos) {
            // In the two-word form the value has to go as well; left behind, it would reach parse
            // as an unknown option.
            ++index;
        }
    }
    // An earlier resume option was dropped above, so repeated relaunches carry just the newest
    // step.
    arguments.push_back(std::string(kResumeOption) + "=" + std::to_string(step));
    return arguments;
}
