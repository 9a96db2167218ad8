/*
 * Passes a drawn picture to the platform's reference check and turns the answer into a gtest
 * result.
 */
#include "tests/support/ImageCompare.h"

#include <filesystem>

namespace testsupport {

::testing::AssertionResult matchesReferencePng(cairo_surface_t* actual,
                                               const std::string& referencePath,
                                               platform::PictureTolerance tolerance) {
    const std::filesystem::path reference(referencePath);
    // Output is named after the reference without folder or extension: "a/button.png" gives
    // "test-output/button".
    const auto output =
        std::filesystem::path(EASELRY_BINARY_DIR) / "test-output" / reference.stem();
    const platform::ReferenceCheck check = platform::checkReference(
        actual, reference, output, tolerance, platform::rewriteReferencesRequested());
    if (!check.passed) return ::testing::AssertionFailure() << check.message;
    // A check can pass and still have something to say, which is printed because a success shows
    // no message.
    if (!check.message.empty()) std::printf("%s\n", check.message.c_str());
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
