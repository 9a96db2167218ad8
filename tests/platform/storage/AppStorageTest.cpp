/*
 * Checks that access by file name stays inside the app-storage folder and that the folders handed
 * out are private to the user. The parameterized cases fix which names count as plain; the fixture
 * tests then delete real files, folders and links and compare the result codes with what is left
 * on disk. A ScratchFolder member redirects the app-storage folder for the fixture tests, so the
 * one that wants the default location has to lift that override first.
 */
#include "platform/storage/AppStorage.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

void touch(const std::filesystem::path& path, const std::string& text = "x") {
    std::ofstream(path) << text;
}

mode_t modeOf(const std::filesystem::path& path) {
    // Zeroed first, so a failed stat gives mode 0, which matches none of the expected modes. The
    // 0777 mask then drops the file-type bits: a private folder's 040700 becomes 0700.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

struct NameCase {
    const char* name;
    std::string fileName;
    bool plain;
};

class PlainFileNameTest : public ::testing::TestWithParam<NameCase> {};

}  // namespace

TEST_P(PlainFileNameTest, OnlyNamesThatStayInTheFolderAreAccepted) {
    EXPECT_EQ(AppStorage::isPlainFileName(GetParam().fileName), GetParam().plain)
        << GetParam().fileName;
}

// The rule is stricter than path resolution needs: "a..b" is refused for its inner "..", while
// ".hidden" passes. The embedded NUL case passes its length, 3, because a plain literal would end
// at the NUL and test just "a".
INSTANTIATE_TEST_SUITE_P(
    Names, PlainFileNameTest,
    ::testing::Values(
        NameCase{"Plain", "Lumexa.db", true}, NameCase{"OtherPlain", "Obelon.db", true},
        NameCase{"Hidden", ".hidden", true}, NameCase{"WithSpaces", "name with spaces", true},
        NameCase{"Empty", "", false}, NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false},
        NameCase{"ClimbsUp", "../Lumexa.db", false}, NameCase{"HasSlash", "a/b", false},
        NameCase{"Absolute", "/etc/passwd", false}, NameCase{"TrailingSlash", "folder/", false},
        NameCase{"DoubleDotInside", "a..b", false},
        NameCase{"EmbeddedNul", std::string("a\0b", 3), false}),
    testsupport::CaseName{});

class AppStorageTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

TEST_F(AppStorageTest, DeleteRemovesOnlyTheNamedFileInTheFolder) {
    touch(AppStorage::directory() / "Lumexa.db");
    touch(AppStorage::directory() / "keep.db");
    touch(scratch.root() / "Obelon.db");  // outside the folder: never reachable

    EXPECT_TRUE(AppStorage::exists("Lumexa.db"));
    EXPECT_EQ(AppStorage::deleteFile("Lumexa.db"), AppStorage::DeleteResult::Deleted);
    EXPECT_FALSE(AppStorage::exists("Lumexa.db"));
    EXPECT_EQ(AppStorage::deleteFile("Lumexa.db"), AppStorage::DeleteResult::Missing);
    // A name that climbs out is Refused although the file is there, so a caller can tell it from
    // Missing.
    EXPECT_EQ(AppStorage::deleteFile("../Obelon.db"), AppStorage::DeleteResult::Refused);
    EXPECT_FALSE(AppStorage::exists("../Obelon.db"));

    EXPECT_TRUE(std::filesystem::exists(scratch.root() / "Obelon.db"));
    EXPECT_TRUE(AppStorage::exists("keep.db"));
}

TEST_F(AppStorageTest, DeleteNeverRemovesAFolderOrFollowsALink) {
    std::filesystem::create_directory(AppStorage::directory() / "stores");
    touch(scratch.root() / "target");
    std::filesystem::create_symlink(scratch.root() / "target", AppStorage::directory() / "link");

    EXPECT_EQ(AppStorage::deleteFile("stores"), AppStorage::DeleteResult::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(AppStorage::directory() / "stores"));
    EXPECT_EQ(AppStorage::deleteFile("link"), AppStorage::DeleteResult::Deleted);
    EXPECT_TRUE(std::filesystem::exists(scratch.root() / "target"));
}

TEST_F(AppStorageTest, FolderSitsUnderTheDataHomeAndIsPrivate) {
    // The fixture's override would otherwise decide the folder, and XDG_DATA_HOME would have no
    // effect.
    AppStorage::setDirectoryOverride(std::nullopt);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", (scratch.root() / "data").c_str(), 1);

    // Asked for while the variable is changed; the expectations wait until it is restored.
    auto folder = AppStorage::directory();

    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder, scratch.root() / "data" / "easelry");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(AppStorageTest, EachTemporaryDirectoryIsNewAndPrivate) {
    auto first = AppStorage::createTemporaryDirectory();
    auto second = AppStorage::createTemporaryDirectory();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), AppStorage::temporaryDirectory());
    EXPECT_EQ(modeOf(*first), 0700u);
    std::filesystem::remove_all(*first);
    std::filesystem::remove_all(*second);
}
