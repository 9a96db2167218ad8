#include "main/DeploymentSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/JsonValue.h"

namespace {
DeploymentSettings& processSettings() {
    static DeploymentSettings settings;
    return settings;
}
}  // namespace

std::filesystem::path DeploymentSettings::defaultPath() {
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
    settings.analyticsIosKey = (*parsed)["analytics-ios-key"].asString();
    settings.analyticsAndroidKey = (*parsed)["analytics-android-key"].asString();
    settings.testUserName = (*parsed)["test-user-name"].asString();
    settings.testMail = (*parsed)["test-mail"].asString();
    settings.testPassword = (*parsed)["test-password"].asString();
    return settings;
}

DeploymentSettings DeploymentSettings::load(const std::filesystem::path& path) {
    if (path.empty()) return {};
    std::ifstream file(path);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return fromText(text.str());
}

const DeploymentSettings& DeploymentSettings::current() {
    return processSettings();
}

void DeploymentSettings::setCurrent(DeploymentSettings settings) {
    processSettings() = std::move(settings);
}
