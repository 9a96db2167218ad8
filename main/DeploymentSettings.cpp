/*
 * Finds a JSON settings file from the environment, reads its text into a settings value and keeps
 * one such value for the process. load hands the file's text to fromText and then checks the
 * file's mode, since only load knows the path. Neither touches the process value: the caller
 * passes the result to setCurrent, and current gives it back.
 */
#include "main/DeploymentSettings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/JsonValue.h"

namespace {
DeploymentSettings& processSettings() {
    // Built on the first call, so it is ready even if another file's static initialiser asks for
    // it.
    static DeploymentSettings settings;
    return settings;
}
}  // namespace

std::filesystem::path DeploymentSettings::defaultPath() {
    // A variable that is set but empty counts as unset. With only HOME=/home/ann the result is
    // /home/ann/.config/easelry/settings.json; with nothing set it is an empty path, which load
    // turns into empty settings.
    if (const char* path = std::getenv("EASELRY_SETTINGS"); path && *path) return path;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "easelry" / "settings.json";
}

DeploymentSettings DeploymentSettings::fromText(const std::string& text) {
    DeploymentSettings settings;
    std::optional<platform::JsonValue> parsed = platform::JsonValue::parse(text);
    if (!parsed || !parsed->isObject()) {
        settings.warnings.push_back("the settings file is not a JSON object; it is ignored");
        return settings;
    }
    settings.imageSearchToken = (*parsed)["image-search-token"].asString();
    settings.recognitionKey = (*parsed)["recognition-key"].asString();
    settings.recognitionSecret = (*parsed)["recognition-secret"].asString();
    settings.visualSearchKey = (*parsed)["visual-search-key"].asString();
    settings.analyticsIosKey = (*parsed)["analytics-ios-key"].asString();
    settings.analyticsAndroidKey = (*parsed)["analytics-android-key"].asString();
    settings.testUserName = (*parsed)["test-user-name"].asString();
    settings.testMail = (*parsed)["test-mail"].asString();
    settings.testPassword = (*parsed)["test-password"].asString();
    return settings;
}

// The test account's values do not count, so a file with only those draws no warning about its
// mode.
bool DeploymentSettings::holdsSecrets() const {
    return !imageSearchToken.empty() || !recognitionKey.empty() || !recognitionSecret.empty() ||
           !visualSearchKey.empty() || !analyticsIosKey.empty() || !analyticsAndroidKey.empty();
}

DeploymentSettings DeploymentSettings::load(const std::filesystem::path& path) {
    if (path.empty()) return {};
    std::ifstream file(path);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    DeploymentSettings settings = fromText(text.str());
    // As for a private key: secrets in a file that others may read are as good as published.
    struct stat info {};
    // 077 picks the group and other bits: 0640 leaves 040 and warns, 0600 leaves 0. stat follows a
    // symbolic link, so the target's mode counts.
    if (settings.holdsSecrets() && ::stat(path.c_str(), &info) == 0 && (info.st_mode & 077)) {
        char mode[8];
        // The 07777 mask drops the file type bits, so a regular file's 0100644 prints as 0644.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        settings.warnings.push_back("the settings file " + path.string() + " holds secrets and " +
                                    "others can read it (mode " + mode + "); run chmod 600 " +
                                    path.string());
    }
    return settings;
}

const DeploymentSettings& DeploymentSettings::current() {
    return processSettings();
}

void DeploymentSettings::setCurrent(DeploymentSettings settings) {
    // Assigns into the same object, so a reference taken earlier from current sees the new values.
    processSettings() = std::move(settings);
}
