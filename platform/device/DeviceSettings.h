#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/GeoPosition.h"

namespace platform {

// The desktop's device settings, from the environment and the command line (which wins):
//   --position LAT,LON        EASELRY_POSITION            the fixed position; none: muted
//   --photo FILE              EASELRY_PHOTO               the picture camera and pickers give
//   --photo-folder DIR        EASELRY_PHOTO_FOLDER        where the picker starts (headless:
//   newest)
//   --analytics-endpoint URL  EASELRY_ANALYTICS_ENDPOINT  where analytics lines are posted
//   --installed-version V     EASELRY_INSTALLED_VERSION   the installed version number
//   --open URL                                            a link to open the app with
// Options may also be written "--name=value". Other arguments are left to the host.
struct DeviceSettings {
    std::optional<GeoPosition> position;
    std::optional<std::filesystem::path> photoFile;
    std::optional<std::filesystem::path> photoFolder;
    std::string analyticsEndpoint;
    std::string installedVersion = Application::DEFAULT_VERSION;
    std::string openLink;
    // Problems worth telling the user, such as a position that does not parse.
    std::vector<std::string> warnings;

    static DeviceSettings fromEnvironment();
    // Starts from the environment; arguments exclude the program name.
    static DeviceSettings fromCommandLine(const std::vector<std::string>& arguments);
    static DeviceSettings fromCommandLine(int argc, const char* const* argv);
    // Whether the name ("--photo") is one of the options above.
    static bool isOption(const std::string& name);
    // Applies the options found in the arguments over these settings.
    void applyArguments(const std::vector<std::string>& arguments);
};

}  // namespace platform
