/*
 * Checks that a store's file survives the death of its writer. The parent flushes old contents and
 * forks a child that writes new ones, and the child reports over a pipe either that it stands just
 * before the rename or that it has finished. The parent then kills it or lets it exit, reaps it,
 * reopens the store and compares both keys with the expected version.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ScratchFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/LocalStore.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// Where the writing child is stopped by SIGKILL.
enum class KillPoint { BeforeRename, NotKilled };

struct CrashCase {
    const char* name;
    KillPoint killPoint;
    const char* expected;  // "old" or "new"
};

class LocalStoreCrashTest : public ::testing::TestWithParam<CrashCase> {
protected:
    ScratchFolder scratch;
};

// Large enough that a write cut anywhere would be seen as a mix of the two.
std::string filler(char letter) {
    return std::string(1 << 20, letter);
}

// Runs in the child: writes the new contents, stopping at the hook when told to.
[[noreturn]] void writeNewContents(KillPoint killPoint, int readyPipe) {
    if (killPoint == KillPoint::BeforeRename) {
        // The pipe end is captured by value, because the hook runs later, inside flush(). At that
        // point the new contents have not yet been renamed into place.
        AtomicFile::setBeforeRenameHook([readyPipe](const std::filesystem::path&) {
            char ready = 'r';
            (void)!::write(readyPipe, &ready, 1);
            // pause() returns after a handled signal, so the loop keeps the child from going on to
            // the rename.
            while (true)
                ::pause();  // the parent kills us here
        });
    }
    auto store = LocalStore::open("Easelry-1.0.17");
    store->set("version", "new");
    store->set("body", filler('n'));
    bool flushed = store->flush();
    // _exit below skips destructors and exit handlers, so the child does not remove the scratch
    // folder it shares with the parent.
    char done = flushed ? 'd' : 'f';
    (void)!::write(readyPipe, &done, 1);
    ::_exit(flushed ? 0 : 1);
}

}  // namespace

TEST_P(LocalStoreCrashTest, AKilledWriterLeavesTheOldOrTheNewContentsNeverAMix) {
    {
        // The block releases this store before the fork, so the child and the later reopen do not
        // get the same open object back.
        auto store = LocalStore::open("Easelry-1.0.17");
        store->set("version", "old");
        store->set("body", filler('o'));
        ASSERT_TRUE(store->flush());
    }

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        writeNewContents(GetParam().killPoint, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char signal = 0;
    // The parent has closed its own write end, so a child that dies early gives 0 here instead of
    // a wait without end.
    ssize_t got = ::read(pipeEnds[0], &signal, 1);
    ::close(pipeEnds[0]);
    // Sent after the read, when the 'r' shows that the child is held in the hook.
    if (GetParam().killPoint == KillPoint::BeforeRename) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    // Asserted after waitpid, so a failure here leaves no child behind.
    ASSERT_EQ(got, 1);
    if (GetParam().killPoint == KillPoint::BeforeRename) {
        EXPECT_EQ(signal, 'r');
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
        EXPECT_EQ(signal, 'd');
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto store = LocalStore::open("Easelry-1.0.17");
    const std::string version = store->get("version")->asString();
    EXPECT_EQ(version, GetParam().expected);
    // The body has to belong to the version just read: "old" goes with 1,048,576 times 'o'. A mix
    // of the two writes fails here.
    EXPECT_EQ(store->get("body")->asString(), filler(version == "new" ? 'n' : 'o'));
    EXPECT_EQ(store->size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, LocalStoreCrashTest,
                         ::testing::Values(CrashCase{"KilledBeforeRename", KillPoint::BeforeRename,
                                                     "old"},
                                           CrashCase{"NotKilled", KillPoint::NotKilled, "new"}),
                         testsupport::CaseName{});
