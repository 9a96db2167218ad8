/*
 * Checks that package files are read by relative path and that paths which could lead out of the
 * package are refused. The package is one shared instance, so the fixture points it at a scratch
 * folder for a test and puts the former root back afterwards.
 */
#include "platform/data/AppPackage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

using namespace platform;

namespace {

class AppPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept because the default-root test depends on the shared instance having its own root
        // again.
        saved_ = AppPackage::instance().root();
        // One folder per test and process: ctest runs tests side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = std::filesystem::path(EASELRY_BINARY_DIR) / "app-package-test" /
                (name + "-" + std::to_string(::getpid())) / "package";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "config");
        write(root_ / "config" / "app.xml", "<app-config/>");
        write(root_ / "empty.txt", "");
        // This file really exists beside the root, so a failed read of ../outside.txt comes from
        // the path rule and not from a missing file.
        write(root_.parent_path() / "outside.txt", "secret");
        AppPackage::instance().setRoot(root_);
    }
    void TearDown() override {
        AppPackage::instance().setRoot(saved_);
        // Removing the parent also takes the outside file along.
        std::filesystem::remove_all(root_.parent_path());
    }
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path saved_;
    std::filesystem::path root_;
};

}  // namespace

TEST_F(AppPackageTest, ReadsFilesByPathsRelativeToTheRoot) {
    EXPECT_EQ(AppPackage::instance().readText("config/app.xml"), "<app-config/>");
    EXPECT_EQ(AppPackage::instance().readText("./config/app.xml"), "<app-config/>");
    // An empty file gives an empty text, which is a successful read and differs from no value.
    EXPECT_EQ(AppPackage::instance().readText("empty.txt"), "");
}

TEST_F(AppPackageTest, PathsOutsideThePackageAreRefused) {
    const std::string absolute = (root_ / "config" / "app.xml").string();
    // Refusal goes by the form of the path: config/../empty.txt would end inside the root, and the
    // absolute path names a real package file, yet both are turned down. The length 16 keeps the
    // zero byte and the x after the 14 characters of config/app.xml.
    for (const std::string& path : std::vector<std::string>{
             std::string("../outside.txt"), std::string("config/../../outside.txt"),
             std::string("config/../empty.txt"), std::string(".."), absolute,
             std::string("/etc/passwd"), std::string(""), std::string("config/app.xml\0x", 16)}) {
        std::string error;
        EXPECT_FALSE(AppPackage::instance().readText(path, &error)) << path;
        EXPECT_NE(error.find("refused"), std::string::npos) << path;
        EXPECT_FALSE(AppPackage::instance().resolve(path)) << path;
    }
}

TEST_F(AppPackageTest, MissingFilesAndFoldersAreNotRead) {
    std::string error;
    EXPECT_FALSE(AppPackage::instance().readText("config/missing.xml", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AppPackage::instance().readText("config"));
}

TEST(AppPackageDefault, TheRootIsTheSourceTree) {
    // Both sides are made canonical, so symbolic links or a different spelling of the same folder
    // do not matter.
    EXPECT_EQ(std::filesystem::canonical(AppPackage::instance().root()),
              std::filesystem::canonical(EASELRY_SOURCE_DIR));
    auto text = AppPackage::instance().readText("platform/data/AppPackage.h");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("class AppPackage"), std::string::npos);
}
