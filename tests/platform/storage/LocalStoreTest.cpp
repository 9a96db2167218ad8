/*
 * Checks the key-value store kept in one JSON file per name: what survives a reopen, what counts
 * as a pending change, and how names become file names. Several tests drop their handle before
 * opening the name again, because opening a name that is still open returns the same object and
 * would not read the file. Other tests put damaged bytes, folders, pipes or links where the file
 * belongs. The hand-over test holds the background writer at the rename hook to fix the order of
 * events.
 */
#include "platform/storage/LocalStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "ScratchFolder.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

class LocalStoreTest : public ::testing::Test {
protected:
    // Puts bytes at the store's path without going through the store. Call it before open(), with
    // a name that can be encoded, since the optional file name is dereferenced unchecked.
    void writeRaw(const std::string& storeName, const std::string& bytes) {
        std::filesystem::create_directories(LocalStore::folder());
        std::ofstream(LocalStore::folder() / *LocalStore::fileNameOf(storeName), std::ios::binary)
            << bytes;
    }

    ScratchFolder scratch;
};

}  // namespace

TEST_F(LocalStoreTest, ValuesSurviveAFlushAndAReopen) {
    JsonValue record = JsonValue::object();
    record.set("seen", true).set("count", 3);
    {
        auto store = LocalStore::open("Easelry-1.0.17");
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->empty());
        store->set("auto-user", "ada@example.org");
        // Larger than a 32-bit integer can hold (2,147,483,647 at most), so the reopened value
        // shows that integers are not narrowed on the way.
        store->set("install-date", 1700000000000);
        store->set("help", record);
        store->set("nothing", nullptr);
        EXPECT_TRUE(store->flush());
    }
    auto store = LocalStore::open("Easelry-1.0.17");
    EXPECT_EQ(store->size(), 4u);
    EXPECT_EQ(store->get("auto-user")->asString(), "ada@example.org");
    EXPECT_EQ(store->get("install-date")->asInt(), 1700000000000);
    EXPECT_EQ(*store->get("help"), record);
    ASSERT_TRUE(store->get("nothing"));  // a stored null is not a missing key
    EXPECT_TRUE(store->get("nothing")->isNull());
    EXPECT_FALSE(store->get("missing"));
    // Insertion order, also after the reopen; sorted order would put "help" before "install-date".
    EXPECT_EQ(store->keys(),
              (std::vector<std::string>{"auto-user", "install-date", "help", "nothing"}));
}

// A FIFO, a folder or a device where the store's file belongs reads as an empty store at once
// (opening a FIFO for reading would wait for a writer for ever); the next flush puts a file there.
TEST_F(LocalStoreTest, AnythingButARegularFileIsAnEmptyStore) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"fifo",
         [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"empty_folder",
         [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"link_to_a_device",
         [](const std::filesystem::path& path) {
             // /dev/zero has no end, so a store that read through the link would not finish.
             std::filesystem::create_symlink("/dev/zero", path);
         }},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("Easelry-") + c.name;
        std::filesystem::create_directories(LocalStore::folder());
        const auto path = LocalStore::folder() / *LocalStore::fileNameOf(name);
        c.make(path);
        auto store = LocalStore::open(name);
        ASSERT_TRUE(store) << c.name;
        EXPECT_TRUE(store->empty()) << c.name;
        store->set("seen", true);
        // A file cannot be renamed over a folder, so the checks below do not fit this case; a
        // separate test covers the failing flush.
        if (std::string(c.name) == "empty_folder") continue;
        EXPECT_TRUE(store->flush()) << c.name;
        // Dropped so that the open below reads the file and does not return this object.
        store.reset();
        // symlink_status does not follow links, so a link left at the path fails this check even
        // if its target were a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
            << c.name;
        EXPECT_TRUE(LocalStore::open(name)->has("seen")) << c.name;
    }
}

TEST_F(LocalStoreTest, RemoveAndClearAreKeptOnlyAfterTheyAreFlushed) {
    auto store = LocalStore::open("Lumexa-1.0.17");
    store->set("a", 1);
    store->set("b", 2);
    store->flush();
    store->remove("a");
    EXPECT_FALSE(store->has("a"));
    EXPECT_TRUE(store->hasPendingChanges());
    store->flush();
    EXPECT_FALSE(store->hasPendingChanges());
    store->clear();
    EXPECT_EQ(store->size(), 0u);
    store.reset();  // dropped with a pending clear: it is written, not lost

    EXPECT_TRUE(LocalStore::open("Lumexa-1.0.17")->empty());
}

// What the file holds, read past the open store.
static std::optional<JsonValue> onDisk(const std::string& storeName) {
    // Empty when the file cannot be read, which is how the test below sees that no rename has
    // happened yet.
    auto text = AtomicFile::read(LocalStore::folder() / *LocalStore::fileNameOf(storeName));
    return text ? JsonValue::parse(*text) : std::nullopt;
}

// flushSoon() returns while the writer thread is still inside its write (held here before its
// rename); the store closed and opened again meanwhile reads what it queued, not the old file;
// and a flush() after it waits for it, so the later contents are the ones that stay.
TEST_F(LocalStoreTest, AHandedOverWriteLeavesTheCallerFreeAndLandsBeforeLaterOnes) {
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool released = false;
    // The hook uses the locals above by reference, so it has to be taken out before they go away.
    AtomicFile::setBeforeRenameHook([&](const std::filesystem::path&) {
        std::unique_lock lock(mutex);
        writing = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the test can look around while the write is held. Since
        // released stays true afterwards, later writes pass through without stopping.
        changed.wait(lock, [&] { return released; });
    });
    auto store = LocalStore::open("Lumexa-1.0.17");
    store->set("install-date", 1);
    store->flushSoon();
    // The changes stop being pending when they are handed over, not when they reach the disk.
    EXPECT_FALSE(store->hasPendingChanges());
    // Closing must not wait for the writer: released is set further down, so a wait here would
    // have no end.
    store.reset();
    {
        std::unique_lock lock(mutex);
        // Waits until the writer is known to be in the hook; otherwise the missing file below
        // could just mean that the write had not started.
        changed.wait(lock, [&] { return writing; });
        EXPECT_FALSE(onDisk("Lumexa-1.0.17")) << "the write is held before its rename";
        // Opened while the write is held, so the value 1 can only come from the queued contents;
        // there is no file yet.
        store = LocalStore::open("Lumexa-1.0.17");
        ASSERT_TRUE(store->get("install-date"));
        EXPECT_EQ(store->get("install-date")->asInt(), 1);
        released = true;
        changed.notify_all();
    }
    store->set("install-date", 2);
    // If this did not wait for the earlier write, the older contents could be renamed last and 1
    // would replace 2.
    EXPECT_TRUE(store->flush());
    // Taken out after flush() has returned, when the queued write is finished too.
    AtomicFile::setBeforeRenameHook(nullptr);
    ASSERT_TRUE(onDisk("Lumexa-1.0.17"));
    EXPECT_EQ(onDisk("Lumexa-1.0.17")->at("install-date").asInt(), 2);

    // flushAll(), the last step before a restart in place, waits for the writer too.
    store->set("install-date", 3);
    store->flushSoon();
    LocalStore::flushAll();
    EXPECT_EQ(onDisk("Lumexa-1.0.17")->at("install-date").asInt(), 3);
}

TEST_F(LocalStoreTest, SettingAnEqualValueOrRemovingAMissingKeyChangesNothing) {
    auto store = LocalStore::open("s");
    store->set("key", "value");
    store->flush();
    // Compared by value: an equal value leaves the store without pending changes, so there is
    // nothing to write.
    store->set("key", "value");
    store->remove("missing");
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(LocalStoreTest, OpeningAnOpenNameGivesTheSameStore) {
    auto first = LocalStore::open("shared");
    auto second = LocalStore::open("shared");
    EXPECT_EQ(first, second);
    // Not flushed: the second handle sees the change because both point to one object, not through
    // the file.
    first->set("k", 1);
    EXPECT_TRUE(second->has("k"));
    EXPECT_NE(LocalStore::open("other"), first);
}

TEST_F(LocalStoreTest, StoresOfAnotherFolderAreNotMixedUp) {
    auto first = LocalStore::open("same-name");
    first->set("k", 1);
    ScratchFolder otherFolder;  // points the app-storage folder elsewhere
    auto second = LocalStore::open("same-name");
    // An open store is identified by its folder as well as its name, so after the folder moves the
    // same name gives a different, empty store.
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->empty());
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base beside the one from LocalStoreTest.
class CorruptStoreTest : public LocalStoreTest,
                         public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, ReadsAsEmptyAndCanBeWrittenAgain) {
    writeRaw("damaged", GetParam().bytes);
    {
        auto store = LocalStore::open("damaged");
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->empty()) << GetParam().name;
        store->set("fresh", true);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_TRUE(LocalStore::open("damaged")->get("fresh")->asBool());
}

// Two kinds of damage end alike: text that does not parse, and valid JSON whose top is not an
// object, such as [1,2,3]. The binary case gives its length, 5, because its first byte is a NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptStoreTest,
    ::testing::Values(CorruptCase{"empty file", ""},
                      CorruptCase{"truncated object", R"({"auto-user":"ada@exa)"},
                      CorruptCase{"open brace only", "{"},
                      CorruptCase{"array at the top", "[1,2,3]"},
                      CorruptCase{"text at the top", R"("just text")"},
                      CorruptCase{"binary garbage", std::string("\x00\xff\xfe{\x01", 5)},
                      CorruptCase{"trailing garbage", R"({"a":1} trailing)"},
                      CorruptCase{"too deep", std::string(100, '[') + std::string(100, ']')}),
    testsupport::CaseName{});

TEST_F(LocalStoreTest, AFolderInPlaceOfTheFileReadsAsEmptyAndFlushFails) {
    std::filesystem::create_directories(LocalStore::folder() / *LocalStore::fileNameOf("blocked"));
    auto store = LocalStore::open("blocked");
    EXPECT_TRUE(store->empty());
    store->set("k", 1);
    EXPECT_FALSE(store->flush());
    // A failed flush keeps the changes pending, so they are not taken for saved.
    EXPECT_TRUE(store->hasPendingChanges());
}

struct FileNameCase {
    const char* name;
    std::string storeName;
    std::optional<std::string> fileName;
};

class StoreFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(StoreFileNameTest, NamesAreEncodedIntoOneFileOfTheFolder) {
    EXPECT_EQ(LocalStore::fileNameOf(GetParam().storeName), GetParam().fileName);
}

// A leading dot, slashes, percent signs and non-ASCII bytes become %XX; later dots stay. So
// "../../escape" gives "%2E.%2F..%2Fescape.json", one name with no separator, and "é" gives its
// two UTF-8 bytes, %C3%A9. Encoding the percent sign itself keeps "a/b" apart from a store really
// named "a%2Fb". An empty name and one of 300 characters have no file name.
INSTANTIATE_TEST_SUITE_P(
    Names, StoreFileNameTest,
    ::testing::Values(FileNameCase{"Plain", "Easelry-1.0.17", "Easelry-1.0.17.json"},
                      FileNameCase{"OtherPlain", "Lumexa-1.0.17", "Lumexa-1.0.17.json"},
                      FileNameCase{"ClimbsUp", "../../escape", "%2E.%2F..%2Fescape.json"},
                      FileNameCase{"DotDot", "..", "%2E..json"},
                      FileNameCase{"HasSlash", "a/b", "a%2Fb.json"},
                      FileNameCase{"Percent", "100%", "100%25.json"},
                      FileNameCase{"NonAscii", "é", "%C3%A9.json"},
                      FileNameCase{"Empty", "", std::nullopt},
                      FileNameCase{"TooLong", std::string(300, 'x'), std::nullopt}),
    testsupport::CaseName{});

TEST_F(LocalStoreTest, ANameThatClimbsStaysInsideTheStoresFolder) {
    // Joined to a folder unencoded, "/tmp/escape" would replace the whole path, since the
    // filesystem path operator drops the left side when the right side is absolute.
    for (const char* name : {"../../escape", "../escape", "/tmp/escape", ".."}) {
        auto store = LocalStore::open(name);
        ASSERT_TRUE(store) << name;
        store->set("k", 1);
        ASSERT_TRUE(store->flush()) << name;
        EXPECT_EQ(store->path().parent_path(), LocalStore::folder()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.root() / "escape.json"));
    EXPECT_FALSE(std::filesystem::exists(scratch.app() / "escape.json"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.json"));
}

TEST_F(LocalStoreTest, UnnameableStoresAreRefused) {
    // A name without a file name gives a null store, so callers taking names from elsewhere must
    // check before use.
    EXPECT_EQ(LocalStore::open(""), nullptr);
    EXPECT_EQ(LocalStore::open(std::string(300, 'x')), nullptr);
}
