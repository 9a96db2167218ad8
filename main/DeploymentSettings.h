#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Keys and secrets of the outside services, which belong to the deployment and never to the
// code: read from a JSON settings file outside the repository, each empty when not given.
//   image-search-token   the image-search service's token
//   recognition-key      key of the older image-recognition service
//   recognition-secret   secret of the older image-recognition service
//   visual-search-key    header key of the older visual search, which answers by polling
//   analytics-ios-key    the analytics service's key of the iOS build
//   analytics-android-key  the analytics service's key of the other builds
//   test-user-name, test-mail, test-password  the account forms' values in the local test mode
// The file is EASELRY_SETTINGS when set, else easelry/settings.json under the XDG config home.
struct DeploymentSettings {
    std::string imageSearchToken;
    std::string recognitionKey;
    std::string recognitionSecret;
    std::string visualSearchKey;
    std::string analyticsIosKey;
    std::string analyticsAndroidKey;
    std::string testUserName;
    std::string testMail;
    std::string testPassword;
    // Problems worth telling (a file that does not parse); never the values.
    std::vector<std::string> warnings;

    static std::filesystem::path defaultPath();
    // Any key or secret given.
    bool holdsSecrets() const;
    // A missing file gives empty settings without a warning; a file with secrets that others
    // may read (a mode wider than 0600) gives one.
    static DeploymentSettings load(const std::filesystem::path& path);
    static DeploymentSettings fromText(const std::string& text);

    // The settings of this process, read once by the program entry; empty until then.
    static const DeploymentSettings& current();
    static void setCurrent(DeploymentSettings settings);
};
