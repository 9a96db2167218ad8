/*
 * Fills the settings from environment variables first and then lets command-line options overwrite
 * them. Both sources end in the same table of setters keyed by option name, so a value is handled
 * alike wherever it comes from. Values that cannot be used leave a line in warnings instead of
 * stopping the start.
 */
#include "platform/device/DeviceSettings.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace platform {

namespace {

using Setter = std::function<void(DeviceSettings&, const std::string&)>;

// The result is stored before it is checked, so a text that does not parse also clears a position
// set earlier, for example by the environment.
void setPosition(DeviceSettings& settings, const std::string& text) {
    settings.position = GeoPosition::parse(text);
    if (!settings.position) settings.warnings.push_back("not a position: \"" + text + "\"");
}

const std::map<std::string, Setter>& options() {
    static const std::map<std::string, Setter> table = {
        {"--position", setPosition},
        {"--photo", [](DeviceSettings& s, const std::string& v) { s.photoFile = v; }},
        {"--photo-folder", [](DeviceSettings& s, const std::string& v) { s.photoFolder = v; }},
        {"--analytics-endpoint",
         [](DeviceSettings& s, const std::string& v) { s.analyticsEndpoint = v; }},
        {"--installed-version",
         [](DeviceSettings& s, const std::string& v) {
             // An empty value, as in "--installed-version=", keeps the version set so far.
             if (!v.empty()) s.installedVersion = v;
         }},
        {"--open", [](DeviceSettings& s, const std::string& v) { s.openLink = v; }},
    };
    return table;
}

const std::map<std::string, std::string>& environmentNames() {
    static const std::map<std::string, std::string> table = {
        {"EASELRY_POSITION", "--position"},
        {"EASELRY_PHOTO", "--photo"},
        {"EASELRY_PHOTO_FOLDER", "--photo-folder"},
        {"EASELRY_ANALYTICS_ENDPOINT", "--analytics-endpoint"},
        {"EASELRY_INSTALLED_VERSION", "--installed-version"},
    };
    return table;
}

}  // namespace

DeviceSettings DeviceSettings::fromEnvironment() {
    DeviceSettings settings;
    for (const auto& [variable, option] : environmentNames()) {
        const char* value = std::getenv(variable.c_str());
        // A variable set to nothing counts as unset. at() throws for an unknown key, so each
        // option named in environmentNames() must also be in options().
        if (value && *value) options().at(option)(settings, value);
    }
    return settings;
}

DeviceSettings DeviceSettings::fromCommandLine(const std::vector<std::string>& arguments) {
    DeviceSettings settings = fromEnvironment();
    settings.applyArguments(arguments);
    return settings;
}

DeviceSettings DeviceSettings::fromCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return fromCommandLine(arguments);
}

bool DeviceSettings::isOption(const std::string& name) {
    return options().count(name) != 0;
}

void DeviceSettings::applyArguments(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto equals = argument.find('=');
        // Without '=' equals is npos, and substr then gives the whole argument as the name.
        const std::string name = argument.substr(0, equals);
        auto option = options().find(name);
        if (option == options().end()) continue;
        if (equals != std::string::npos) {
            // Only the first '=' splits: "--open=a?x=1" passes on "a?x=1".
            option->second(*this, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // Moving i on keeps the value from being looked up as an option itself.
            option->second(*this, arguments[++i]);
        } else {
            warnings.push_back(name + " needs a value");
        }
    }
}

}  // namespace platform
