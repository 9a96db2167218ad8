#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// A test name from a text: letters and digits kept, every other run of characters one "_".
std::string testName(std::string_view text);

// Names a table's cases from their `name` field, so ctest lists them the same on every build.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.name);
    }
};

}  // namespace testsupport
