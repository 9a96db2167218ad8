/*
 * Checks how DeviceSettings turns a list of arguments into a position, a link, a version and a
 * count of warnings, and how it combines them with environment variables. A table of command lines
 * runs through one parameterised test, while a separate test sets variables and arguments
 * together. Both use a fixture that clears the variables first, because the environment belongs to
 * the whole process.
 */
#include "platform/device/DeviceSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    // Latitude first, then longitude; nullopt means that the arguments must give no position.
    std::optional<std::pair<double, double>> position;
    std::string openLink;
    std::string version;
    // Only the number of warnings is compared, so a change of their wording does not fail a case.
    std::size_t warnings;
};

class DeviceSettingsTest : public ::testing::TestWithParam<CommandLineCase> {
protected:
    void SetUp() override {
        for (const char* name : {"EASELRY_POSITION", "EASELRY_PHOTO", "EASELRY_PHOTO_FOLDER",
                                 "EASELRY_ANALYTICS_ENDPOINT", "EASELRY_INSTALLED_VERSION"})
            ::unsetenv(name);
    }
};

}  // namespace

TEST_P(DeviceSettingsTest, ReadsItsOptionsAndLeavesTheRest) {
    auto settings = DeviceSettings::fromCommandLine(GetParam().arguments);
    // An assertion rather than an expectation, because both optionals are dereferenced below and
    // must agree on holding a value.
    ASSERT_EQ(settings.position.has_value(), GetParam().position.has_value());
    if (settings.position) {
        EXPECT_DOUBLE_EQ(settings.position->latitude, GetParam().position->first);
        EXPECT_DOUBLE_EQ(settings.position->longitude, GetParam().position->second);
    }
    EXPECT_EQ(settings.openLink, GetParam().openLink);
    EXPECT_EQ(settings.installedVersion, GetParam().version);
    EXPECT_EQ(settings.warnings.size(), GetParam().warnings);
}

// An option such as --server adds no warning, while --open without a link or a position that is
// not numbers adds one and leaves the field at its default.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, DeviceSettingsTest,
    ::testing::Values(
        CommandLineCase{"NoOptions", {}, std::nullopt, "", "1.0.17", 0},
        CommandLineCase{
            "Position", {"--position", "52.52,13.40"}, std::pair{52.52, 13.40}, "", "1.0.17", 0},
        CommandLineCase{"PositionWithEqualsAndServer",
                        {"--position=40.5,-73.5", "--server", "http://127.0.0.1:1"},
                        std::pair{40.5, -73.5},
                        "",
                        "1.0.17",
                        0},
        CommandLineCase{
            "PositionNotNumbers", {"--position", "up north"}, std::nullopt, "", "1.0.17", 1},
        CommandLineCase{"HeadlessOpen",
                        {"--headless", "--open", "easelry://type=shareMap&id=3"},
                        std::nullopt,
                        "easelry://type=shareMap&id=3",
                        "1.0.17",
                        0},
        CommandLineCase{
            "InstalledVersion", {"--installed-version", "2.0.0"}, std::nullopt, "", "2.0.0", 0},
        CommandLineCase{"OpenWithoutLink", {"--open"}, std::nullopt, "", "1.0.17", 1}),
    testsupport::CaseName{});

TEST_F(DeviceSettingsTest, TheCommandLineWinsOverTheEnvironment) {
    ::setenv("EASELRY_POSITION", "1,2", 1);
    ::setenv("EASELRY_PHOTO_FOLDER", "/photos", 1);
    ::setenv("EASELRY_ANALYTICS_ENDPOINT", "http://127.0.0.1:5/a", 1);
    auto settings = DeviceSettings::fromCommandLine({"--position", "3,4", "--photo", "/p.jpg"});
    // Clears the variables before the first assertion, since a failed ASSERT leaves the test at
    // once and would carry them into later tests of the process.
    SetUp();
    ASSERT_TRUE(settings.position);
    EXPECT_DOUBLE_EQ(settings.position->latitude, 3);
    EXPECT_EQ(settings.photoFolder, std::filesystem::path("/photos"));
    EXPECT_EQ(settings.photoFile, std::filesystem::path("/p.jpg"));
    EXPECT_EQ(settings.analyticsEndpoint, "http://127.0.0.1:5/a");
}
