#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace designtest {

// A scratch folder for design files and icons, removed with the object.
class TestFolder {
public:
    TestFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("design-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

// A filled square icon that fills its whole view box.
inline const char* kSquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10' width='10' height='10'>"
    "<rect width='10' height='10' fill='#000'/></svg>";

}  // namespace designtest
