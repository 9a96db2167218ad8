// Linked into the test programs that draw text (easelry_tests ... FONTS).
//
// Fontconfig leaves a few blocks of its configuration unreachable for good. Pango loads that
// configuration on a thread of its own at the first text, so the leak check at exit finds them
// and, to match them with tests/lsan.supp, reads the whole program's debug information: about a
// third of a second of every test. Loaded here before the first test, with the leak check looking
// away for that call only, pango finds it loaded and nothing is left over to match.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class FontsLoadedFirst : public ::testing::Environment {
public:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler fontconfigOwnBlocks;
#endif
        FcInit();
    }
};

// Listing the tests loads nothing: an environment is set up only before tests run.
[[maybe_unused]] ::testing::Environment* const fontsLoadedFirst =
    ::testing::AddGlobalTestEnvironment(new FontsLoadedFirst);

}  // namespace
