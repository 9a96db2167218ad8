/*
 * Checks the credential stores and the choice between them. The file store is tested for
 * persistence, private modes, links, damaged contents and what it logs; the headless store for its
 * call record and refused writes. The probe tests point the session bus address at nothing, at a
 * dead socket or at a private daemon, and expect the probe to say no. For the first two they also
 * expect the desktop store to be the file one. Guards put the changed environment variables back
 * afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/FileCredentialStore.h"
#include "platform/storage/HeadlessCredentialStore.h"
#include "platform/storage/SecretServiceProbe.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

constexpr const char* PASSWORD = "correct-horse-battery-staple-7731";

mode_t modeOf(const std::filesystem::path& path) {
    // lstat looks at the entry itself, so a link left at the path would show its own mode and not
    // the mode of its target.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Restores an environment variable when the test ends.
class EnvironmentGuard {
public:
    // An unset variable leaves saved_ empty, which the destructor turns back into unset; a
    // variable set to "" is restored as "". The value is copied because later setenv calls may
    // invalidate getenv's pointer.
    explicit EnvironmentGuard(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        if (value) saved_ = value;
    }
    ~EnvironmentGuard() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

class FileCredentialStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_F(FileCredentialStoreTest, EntriesRoundTripAndAreKeyedByName) {
    FileCredentialStore store;
    EXPECT_EQ(store.path(), AppStorage::directory() / "credentials.json");
    EXPECT_FALSE(store.get("Easelry-1.0.17"));
    EXPECT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    EXPECT_TRUE(store.set("registered", "2024-05-01 10:00:00"));
    EXPECT_TRUE(store.set("Easelry-1.0.17", "replaced"));

    // A second object on the same path sees the entries, so set() has written them to disk without
    // a separate flush.
    FileCredentialStore reopened;
    EXPECT_EQ(reopened.get("Easelry-1.0.17"), "replaced");
    EXPECT_EQ(reopened.get("registered"), "2024-05-01 10:00:00");
    EXPECT_TRUE(reopened.remove("registered"));
    EXPECT_TRUE(reopened.remove("registered"));  // already gone still counts as removed
    // The removal was made through the other object, so this one must not answer from an older
    // copy of the entries.
    EXPECT_FALSE(store.get("registered"));
}

TEST_F(FileCredentialStoreTest, TheFileIsPrivateWhateverTheUmask) {
    // With a umask of 0 nothing is masked off, so the modes checked below come from the store's
    // own calls. The result is kept in a bool so that the umask is restored before an assertion
    // can leave the test.
    mode_t previous = ::umask(0);
    FileCredentialStore store;
    bool stored = store.set("Easelry-1.0.17", PASSWORD);
    ::umask(previous);

    ASSERT_TRUE(stored);
    EXPECT_EQ(modeOf(store.path()), 0600u);
    EXPECT_EQ(modeOf(AppStorage::directory()), 0700u);
}

TEST_F(FileCredentialStoreTest, AWidenedFileIsTightenedBackOnRead) {
    FileCredentialStore store;
    ASSERT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    ::chmod(store.path().c_str(), 0644);

    // Reading both returns the entry and narrows the mode: 0644, readable by everyone, is back at
    // 0600 afterwards.
    EXPECT_EQ(store.get("Easelry-1.0.17"), PASSWORD);
    EXPECT_EQ(modeOf(store.path()), 0600u);
}

TEST_F(FileCredentialStoreTest, ALinkInPlaceOfTheFileIsNeitherReadNorWrittenThrough) {
    const auto victim = scratch.root() / "victim";
    std::ofstream(victim) << R"({"Easelry-1.0.17":"planted"})";
    FileCredentialStore store;
    // The link's target holds a valid entry under the same key, so a store that followed the link
    // would return "planted" below.
    std::filesystem::create_symlink(victim, store.path());

    EXPECT_FALSE(store.get("Easelry-1.0.17"));
    EXPECT_TRUE(store.set("Easelry-1.0.17", PASSWORD));

    // The write has to replace the link with a regular file: the target keeps its bytes and the
    // store's path is no longer a link.
    EXPECT_EQ(*AtomicFile::read(victim), R"({"Easelry-1.0.17":"planted"})");
    EXPECT_FALSE(std::filesystem::is_symlink(store.path()));
    EXPECT_EQ(modeOf(store.path()), 0600u);
}

TEST_F(FileCredentialStoreTest, ACorruptFileHoldsNoEntriesAndIsReplacedOnWrite) {
    FileCredentialStore store;
    // Valid JSON up to the missing value, like a file cut off in the middle of a write.
    std::ofstream(store.path()) << "{\"Easelry-1.0.17\": ";
    EXPECT_FALSE(store.get("Easelry-1.0.17"));
    EXPECT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    EXPECT_EQ(store.get("Easelry-1.0.17"), PASSWORD);
}

TEST_F(FileCredentialStoreTest, ASecretThatIsNotTextIsRefusedRatherThanAltered) {
    FileCredentialStore store;
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so the value cannot be kept as text
    // unchanged; set() reports failure and leaves no entry.
    EXPECT_FALSE(store.set("Easelry-1.0.17", "\xff\xfe"));
    EXPECT_FALSE(store.get("Easelry-1.0.17"));
}

TEST_F(FileCredentialStoreTest, ThePasswordNeverReachesTheLog) {
    ::testing::internal::CaptureStderr();
    {
        FileCredentialStore working;
        working.set("Easelry-1.0.17", PASSWORD);
        working.get("Easelry-1.0.17");
        working.remove("Easelry-1.0.17");
        // A store whose folder cannot be made: every write fails and is reported.
        std::ofstream(scratch.root() / "not-a-folder") << "x";
        // The parent of this path is a regular file, so no folder can be made there, whatever the
        // user's rights.
        FileCredentialStore broken(scratch.root() / "not-a-folder" / "credentials.json");
        EXPECT_FALSE(broken.set("Easelry-1.0.17", PASSWORD));
        broken.get("Easelry-1.0.17");
        // The password with a byte that is not text takes the refusal path, whose message must not
        // quote the value either.
        broken.set("Easelry-1.0.17", std::string(PASSWORD) + "\xff");
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Checked first: without a logged failure, the search for the password below would pass on an
    // empty log and prove nothing.
    EXPECT_NE(log.find("Easelry-1.0.17"), std::string::npos) << "failures are reported by name";
    EXPECT_EQ(log.find(PASSWORD), std::string::npos) << log;
}

TEST(HeadlessCredentialStoreTest, RecordsCallsAndCanRefuseWrites) {
    using Op = HeadlessCredentialStore::Operation;
    HeadlessCredentialStore store;
    EXPECT_TRUE(store.set("Easelry-1.0.17", PASSWORD));
    EXPECT_EQ(store.get("Easelry-1.0.17"), PASSWORD);
    store.setWrites(HeadlessCredentialStore::Writes::Refused);
    // A refused write returns false and leaves the earlier value, yet it is still recorded: the
    // list below holds all five calls in order, the two refused ones included.
    EXPECT_FALSE(store.set("Easelry-1.0.17", "other"));
    EXPECT_FALSE(store.remove("Easelry-1.0.17"));
    EXPECT_EQ(store.get("Easelry-1.0.17"), PASSWORD);
    EXPECT_EQ(store.calls(), (std::vector<HeadlessCredentialStore::Call>{
                                 {Op::Set, "Easelry-1.0.17"},
                                 {Op::Get, "Easelry-1.0.17"},
                                 {Op::Set, "Easelry-1.0.17"},
                                 {Op::Remove, "Easelry-1.0.17"},
                                 {Op::Get, "Easelry-1.0.17"},
                             }));
}

struct BusCase {
    const char* name;
    const char* busAddress;  // null: unset
};

class SecretServiceProbeTest : public ::testing::TestWithParam<BusCase> {
protected:
    ScratchFolder scratch;
    // As fixture members the guards save the values before the test body changes them and restore
    // them after it, even when an expectation fails.
    EnvironmentGuard address{"DBUS_SESSION_BUS_ADDRESS"};
    EnvironmentGuard runtime{"XDG_RUNTIME_DIR"};
};

TEST_P(SecretServiceProbeTest, WithoutAnAnsweringServiceTheDesktopFallsBackToTheFile) {
    ::unsetenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is cleared as well, since D-Bus clients can look for a bus socket there when
    // no address is set, and the user's real session would then answer.
    if (GetParam().busAddress) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", GetParam().busAddress, 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    EXPECT_FALSE(SecretServiceProbe::isAvailable(std::chrono::milliseconds(300)))
        << GetParam().name;
    auto store = CredentialStore::openDesktop(std::chrono::milliseconds(300));
    // The cast tells which kind of store was chosen; it gives null for any store that is not a
    // file store.
    EXPECT_NE(dynamic_cast<FileCredentialStore*>(store.get()), nullptr) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Buses, SecretServiceProbeTest,
                         ::testing::Values(BusCase{"no session bus", nullptr},
                                           BusCase{"a bus address nobody listens on",
                                                   "unix:path=/nonexistent/easelry-test-bus"}),
                         testsupport::CaseName{});

// A private bus on which no Secret Service runs: the probe must answer "no" and not hang. The
// bus has no service folders, so an installed keyring is not started on demand.
TEST(SecretServiceProbeBusTest, ABusWithoutTheServiceMeansTheFile) {
    ScratchFolder scratch;
    const auto busConfig = scratch.root() / "bus.conf";
    std::ofstream(busConfig) << "<busconfig><type>session</type><listen>unix:tmpdir="
                             << scratch.root().string()
                             << "</listen><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                "</busconfig>";
    // A named string, because argv points into its buffer and the spawn call wants writable
    // arguments.
    std::string configArgument = "--config-file=" + busConfig.string();
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"),       configArgument.data(),
                     const_cast<gchar*>("--print-address=1"), const_cast<gchar*>("--nofork"),
                     const_cast<gchar*>("--nopidfile"),       nullptr};
    GPid daemon = 0;
    gint output = -1;
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the daemon for the waitpid below. Its standard output comes
    // back through a pipe, and a failed start skips the test.
    if (!g_spawn_async_with_pipes(
            nullptr, argv, nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                     G_SPAWN_STDERR_TO_DEV_NULL),
            nullptr, nullptr, &daemon, nullptr, &output, nullptr, nullptr))
        GTEST_SKIP() << "no dbus-daemon to start";
    std::string address;
    char c;
    // The daemon prints its address as one line, so this read also waits until the bus is up. If
    // the daemon exits first, the read reaches end of file and the loop ends.
    while (::read(output, &c, 1) == 1 && c != '\n')
        address += c;
    ::close(output);

    EnvironmentGuard busAddress{"DBUS_SESSION_BUS_ADDRESS"};
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // Kept in a variable so that the daemon is stopped and reaped before any assertion can return
    // early.
    const bool available = SecretServiceProbe::isAvailable(std::chrono::milliseconds(2000));
    ::kill(daemon, SIGTERM);
    ::waitpid(daemon, nullptr, 0);
    g_spawn_close_pid(daemon);

    // Without an address the probe's "no" would say nothing about a running bus.
    ASSERT_FALSE(address.empty());
    EXPECT_FALSE(available);
}
