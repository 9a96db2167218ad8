#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ScratchFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileCredentialStore.h"
#include "platform/storage/LocalStore.h"

using namespace platform;

namespace {

struct Opener {
    const char* name;
    std::function<std::filesystem::path()> folder;
    std::function<void()> open;
};

void PrintTo(const Opener& opener, std::ostream* out) {
    *out << opener.name;
}

void writeFile(const std::filesystem::path& path, std::chrono::seconds age) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "{\"token\":\"tok-left-behind\"}";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

class StaleTemporaryTest : public ::testing::TestWithParam<Opener> {
protected:
    ScratchFolder scratch;
};

// A writer killed between writing and renaming leaves its temporary file behind; opening the
// folder clears it, unless it is young enough to belong to a writer still at work.
TEST_P(StaleTemporaryTest, OpeningTheFolderRemovesOnlyOldTemporaries) {
    const std::filesystem::path folder = GetParam().folder();
    const auto old = std::chrono::seconds(120), young = std::chrono::seconds(5);
    writeFile(folder / ".notes.json.tmp-Ab12Cd", old);
    writeFile(folder / ".credentials.json.tmp-9xYz00", old);
    writeFile(folder / ".notes.json.tmp-Qw34Er", young);
    writeFile(folder / "notes.json", old);
    writeFile(folder / ".notes.json.tmp-short", old);  // not a name the writer makes
    GetParam().open();
    EXPECT_FALSE(std::filesystem::exists(folder / ".notes.json.tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".credentials.json.tmp-9xYz00"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".notes.json.tmp-Qw34Er"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".notes.json.tmp-short"));
}

INSTANTIATE_TEST_SUITE_P(Folders, StaleTemporaryTest,
                         ::testing::Values(Opener{"stores", [] { return LocalStore::folder(); },
                                                  [] { LocalStore::open("Easelry-1.0.17"); }},
                                           Opener{"credentials",
                                                  [] { return AppStorage::directory(); },
                                                  [] { FileCredentialStore store; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StaleTemporaryNames, OnlyTheWritersOwnPatternCounts) {
    EXPECT_TRUE(AtomicFile::isTemporaryName(".a.json.tmp-AbC123"));
    EXPECT_FALSE(AtomicFile::isTemporaryName("a.json.tmp-AbC123"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".a.json.tmp-AbC12"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".tmp-AbC123"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".a.json"));
}

}  // namespace
