/*
 * Writes a settings file with given contents and permissions into a fresh folder, loads it, and
 * checks whether DeploymentSettings::load() warns. A warning depends on both the mode and the
 * presence of a secret, and it never stops the values from being read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/DeploymentSettings.h"

namespace {

struct ModeCase {
    const char* name;
    mode_t mode;
    const char* contents;
    bool warned;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const ModeCase& test, std::ostream* out) {
    *out << test.name;
}

class DeploymentSettingsMode : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

// As ssh does for its keys: secrets in a file that others may read get a warning at start.
TEST_P(DeploymentSettingsMode, SecretsOthersCanReadAreWarnedAbout) {
    const ModeCase& test = GetParam();
    const std::filesystem::path path = folder_ / "settings.json";
    std::ofstream(path) << test.contents;
    // The mode is set after writing because a new file's mode depends on the umask, and a file
    // already at 0400 could not be opened for writing by an ordinary user.
    ASSERT_EQ(::chmod(path.c_str(), test.mode), 0);
    const DeploymentSettings settings = DeploymentSettings::load(path);
    ASSERT_EQ(settings.warnings.size(), test.warned ? 1u : 0u);
    if (!test.warned) return;
    // The warning has to name the file and the remedy but must not repeat the secret, since
    // warnings may end up in logs.
    EXPECT_NE(settings.warnings[0].find(path.string()), std::string::npos);
    EXPECT_NE(settings.warnings[0].find("chmod 600"), std::string::npos);
    EXPECT_EQ(settings.warnings[0].find("s3cret"), std::string::npos);
    EXPECT_EQ(settings.recognitionSecret, "s3cret");  // read all the same
}

constexpr const char* kSecrets = R"({"recognition-secret": "s3cret"})";

// In octal, 0640 leaves the group's read bit 040 set and 0644 adds 004 for others, while 0600 and
// 0400 leave neither. The last case has the open mode but nothing to protect, so no warning is
// due.
INSTANTIATE_TEST_SUITE_P(Modes, DeploymentSettingsMode,
                         ::testing::Values(ModeCase{"private", 0600, kSecrets, false},
                                           ModeCase{"owner_read_only", 0400, kSecrets, false},
                                           ModeCase{"world_readable", 0644, kSecrets, true},
                                           ModeCase{"group_readable", 0640, kSecrets, true},
                                           ModeCase{"world_readable_without_secrets", 0644, R"({})",
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
