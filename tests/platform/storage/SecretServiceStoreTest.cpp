// The remembered password in a real Secret Service: a private D-Bus session with an unlocked
// keyring daemon, started and ended by the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ScratchFolder.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/SecretServiceCredentialStore.h"
#include "platform/storage/SecretServiceProbe.h"

using namespace platform;

namespace {

// The test searches the files on disk for this text, so it has to be one that would not turn up
// there by chance.
constexpr const char* PASSWORD = "correct-horse-battery-staple-7731";

// Starts a program, reads its first output line when asked, and ends it with the test.
class Child {
public:
    // The arguments are taken by value because argv needs pointers to writable text. They have to
    // stay alive until the spawn call returns, which they do as a parameter.
    Child(std::vector<std::string> args, const std::string& input, bool readLine) {
        std::vector<gchar*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        gint in = -1;
        gint out = -1;
        // On failure pid_ stays 0, so started() is false and the destructor has nothing to end.
        if (!g_spawn_async_with_pipes(
                nullptr, argv.data(), nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_STDERR_TO_DEV_NULL),
                nullptr, nullptr, &pid_, &in, &out, nullptr, nullptr))
            return;
        // The pipe is closed right after the input, so a program that reads to the end of its
        // input can go on.
        if (!input.empty() && ::write(in, input.data(), input.size()) < 0) input_failed_ = true;
        ::close(in);
        char c;
        // readLine is tested first, so nothing is read when no line is wanted. Otherwise the
        // constructor blocks until the program ends a line or closes its output.
        while (readLine && ::read(out, &c, 1) == 1 && c != '\n')
            line_ += c;
        ::close(out);
    }
    ~Child() {
        // Without this check a failed start would reach kill() with pid 0, which signals the
        // test's own process group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        g_spawn_close_pid(pid_);
    }
    bool started() const { return pid_ > 0 && !input_failed_; }
    const std::string& line() const { return line_; }

private:
    GPid pid_ = 0;
    std::string line_;
    bool input_failed_ = false;
};

class Environment {
public:
    // Saves the old value before changing it, and copies it since setenv may invalidate getenv's
    // pointer. Objects for the same name must end in reverse order of creation to restore the
    // first value.
    Environment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

bool onPath(const char* program) {
    gchar* found = g_find_program_in_path(program);
    g_free(found);
    return found != nullptr;
}

bool anyFileHolds(const std::filesystem::path& folder, const std::string& text) {
    std::error_code ignored;
    // With the error code, a folder that cannot be opened gives an empty range and the answer
    // false, not an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        // The whole file is read before the search, so a match cannot be missed at the border of
        // two chunks.
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(SecretServiceStoreTest, ThePasswordRoundTripsThroughAnUnlockedKeyring) {
    if (!onPath("gnome-keyring-daemon") || !onPath("dbus-daemon"))
        GTEST_SKIP() << "gnome-keyring and dbus-daemon are installed by scripts/setup";
    // Locals end in reverse order, so this stands first: the keyring stops before the bus it uses,
    // then the variables are restored, and the folder is removed last.
    ScratchFolder scratch;
    const auto home = scratch.root() / "home";
    const auto runtime = scratch.root() / "run";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can access, mode 0700.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // The variables are set before the programs start, because a child process gets its
    // environment at the spawn. They keep the keyring's files out of the user's real home.
    Environment data("XDG_DATA_HOME", (home / "data").string());
    Environment config("XDG_CONFIG_HOME", (home / "config").string());
    Environment run("XDG_RUNTIME_DIR", runtime.string());
    Environment homeDir("HOME", home.string());

    Child bus({"dbus-daemon", "--session", "--print-address=1", "--nofork", "--nopidfile"}, "",
              true);
    ASSERT_TRUE(bus.started());
    ASSERT_FALSE(bus.line().empty());
    // Has to come between the two programs: the address is known once the bus has printed it, and
    // the keyring needs it in its environment to join that bus.
    Environment address("DBUS_SESSION_BUS_ADDRESS", bus.line());
    // A new login keyring, unlocked with the password given on its input.
    Child keyring({"gnome-keyring-daemon", "--foreground", "--components=secrets", "--unlock"},
                  "keyring-test-password\n", false);
    ASSERT_TRUE(keyring.started());

    bool available = false;
    // The keyring prints nothing this test waits for, so it is polled. If each probe takes its
    // full 500 ms, 40 rounds with 100 ms pauses last about 24 seconds.
    for (int attempt = 0; attempt < 40 && !available; ++attempt) {
        available = SecretServiceProbe::isAvailable(std::chrono::milliseconds(500));
        if (!available) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(available) << "the keyring answers on the private bus";

    auto desktop = CredentialStore::openDesktop(std::chrono::milliseconds(2000));
    // With the service answering, the desktop choice must be this store and not a fallback.
    ASSERT_NE(dynamic_cast<SecretServiceCredentialStore*>(desktop.get()), nullptr);
    EXPECT_TRUE(desktop->keepsSecrets());

    SecretServiceCredentialStore store;
    EXPECT_FALSE(store.get("Easelry-1.0.17"));
    ASSERT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    EXPECT_EQ(store.get("Easelry-1.0.17"), PASSWORD);
    ASSERT_TRUE(store.set("Easelry-1.0.17", "replaced"));
    EXPECT_EQ(store.get("Easelry-1.0.17"), "replaced");
    // Puts the password back after "replaced", so the file search below looks for the value the
    // keyring holds at that moment.
    ASSERT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    EXPECT_FALSE(store.get("Easelry-9.9.9")) << "entries are keyed by the store name";
    EXPECT_FALSE(anyFileHolds(home, PASSWORD)) << "the keyring keeps it encrypted";
    EXPECT_TRUE(store.remove("Easelry-1.0.17"));
    EXPECT_FALSE(store.get("Easelry-1.0.17"));
}
