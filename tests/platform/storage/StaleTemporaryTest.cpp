#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ScratchFolder.h"
#include "platform/storage/AppStorage.h"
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

namespace {

// A run killed during an upload leaves its private folder in the temporary area; the next start
// deletes it with its photo, unless it is young or is not this run's kind of folder.
TEST(StaleTemporaryFolders, OnlyOldFoldersOfThePrefixGoWithTheirFiles) {
    namespace fs = std::filesystem;
    const std::string prefix = "easelry-sweep" + std::to_string(::getpid());
    const fs::path area = AppStorage::temporaryDirectory();
    const auto now = fs::file_time_type::clock::now();
    auto folder = [&](std::chrono::seconds age) {
        const fs::path made = *AppStorage::createTemporaryDirectory(prefix);
        std::ofstream(made / "avatar.jpg") << "jpeg";
        fs::last_write_time(made, now - age);
        return made;
    };
    const fs::path old = folder(std::chrono::seconds(120));
    const fs::path young = folder(std::chrono::seconds(5));
    // A link named like a folder of ours leads to a folder that must survive.
    const fs::path elsewhere = *AppStorage::createTemporaryDirectory(prefix + "x");
    std::ofstream(elsewhere / "keep.txt") << "keep";
    const fs::path link = area / (prefix + "-Link00");
    fs::create_directory_symlink(elsewhere, link);
    // A plain file of such a name is no folder of ours either.
    const fs::path file = area / (prefix + "-File00");
    std::ofstream(file) << "file";
    for (const fs::path& path : {link, file})
        fs::last_write_time(path, now - std::chrono::seconds(120));
    fs::last_write_time(elsewhere, now - std::chrono::seconds(120));

    EXPECT_EQ(AppStorage::removeStaleTemporaryDirectories(prefix), 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young / "avatar.jpg"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
    EXPECT_TRUE(fs::exists(file));
    for (const fs::path& path : {young, elsewhere, link, file})
        fs::remove_all(path);
}

}  // namespace
