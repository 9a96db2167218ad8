/*
 * Runs DBConnector against a real SQLite file in a temporary folder and compares its reports and
 * row count with what the file holds. A test opens a connector, calls connect() and then settle(),
 * which runs frames until the background work has been delivered. DB_CONNECTED reports gather in
 * `reports`, while storedIds() reads the file over a connection of its own. Inserts follow the
 * same path and need settle() before their result can be checked.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/DBConnector.h"
#include "platform/storage/HeadlessCredentialStore.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteWorker.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"

namespace {

class DBConnectorTest : public ::testing::Test {
protected:
    // mkdtemp() replaces the X's in place, so it needs a writable string. Frames are told to wait
    // for the worker, which makes the number of frames a test needs independent of the machine's
    // speed.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "matches-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        file = folder / "Obelon.db";
        platform::SqliteWorker::setFramesWaitForWork(true);
    }
    // The connector goes first, while its folder still exists. The waiting switch is static and
    // must be turned off again for other tests.
    void TearDown() override {
        connector.reset();
        platform::SqliteWorker::setFramesWaitForWork(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // An empty path means the usual file. A second call replaces the connector and ends the
    // earlier reference, but file and `secrets` stay, which is how a test plays a restart. The
    // listener may capture `this` because the fixture outlives the connector.
    DBConnector& open(std::filesystem::path where = {}) {
        connector = std::make_unique<DBConnector>(where.empty() ? file : where, secrets);
        connector->addEventListener(BMEvent::DB_CONNECTED, [this](platform::Event& event) {
            reports.push_back(static_cast<BMEvent&>(event).params);
        });
        return *connector;
    }
    // Frames until the store has nothing in flight; each frame delivers the work before it.
    void settle() {
        // The limit of 50 frames lets a store that stays busy fail its checks instead of hanging
        // the run.
        for (int frame = 0; frame < 50 && connector->busy(); ++frame)
            platform::FrameLoop::instance().frame();
        platform::FrameLoop::instance().frame();
    }
    DBConnector& connected() {
        open().connect();
        settle();
        return *connector;
    }
    // Needs the table to exist already, so call it after the store has connected. Ordering by id
    // gives the order of insertion.
    std::vector<std::string> storedIds() {
        auto database = platform::SqliteDatabase::open(file);
        auto rows = database->query("SELECT image_id FROM matches ORDER BY id");
        std::vector<std::string> ids;
        for (auto& row : *rows)
            ids.push_back(row.at("image_id"));
        return ids;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::shared_ptr<platform::HeadlessCredentialStore> secrets =
        std::make_shared<platform::HeadlessCredentialStore>();
    std::unique_ptr<DBConnector> connector;
    std::vector<BMParams> reports;
};

}  // namespace

TEST_F(DBConnectorTest, AFreshInstallReportsNoRowsOnceAndIsFirstOnlyOnce) {
    DBConnector& store = open();
    store.connect();
    EXPECT_TRUE(reports.empty()) << "the report never comes from inside connect()";
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("len").asInt(), 0);
    EXPECT_EQ(reports[0].json("data").size(), 0u);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Asking has an effect: the first call leaves the `registered` mark that makes the second
    // answer false.
    EXPECT_TRUE(store.isFirstTime());
    EXPECT_FALSE(store.isFirstTime());
    EXPECT_TRUE(secrets->entries().count("registered"));
}

TEST_F(DBConnectorTest, WithoutAnEncryptedStoreEveryLaunchIsTheFirst) {
    secrets->setSupported(false);
    DBConnector& store = open();
    EXPECT_TRUE(store.isFirstTime());
    EXPECT_TRUE(store.isFirstTime());
}

// The record holds both kinds of quotes and a piece of SQL, so it comes back unchanged only if it
// is stored as a value and never read as part of the statement.
TEST_F(DBConnectorTest, ATextWithQuotesRoundTripsAndRowsSurviveReopening) {
    const std::string record =
        R"({"name":"St Mary's 'Old' Church","note":"say \"hi\"; DROP TABLE matches"})";
    connected().insert("img-1", "QUJD", record);
    settle();
    ASSERT_EQ(connector->dataSize(), 1u);
    EXPECT_EQ(reports.size(), 1u) << "an insert sends no second report";

    reports.clear();
    open().connect();
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("len").asInt(), 1);
    platform::JsonValue row = reports[0].json("data")[std::size_t{0}];
    EXPECT_EQ(row["image_id"].asString(), "img-1");
    EXPECT_EQ(row["image_data"].asString(), "QUJD");
    EXPECT_EQ(row["match_id"].asString(), record);
    EXPECT_EQ(row["id"].asInt(), 1);
}

namespace {
struct DuplicateCase {
    std::string name;
    std::string secondId;
    std::string secondRecord;
    std::size_t rows;
};
// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second Test base.
class DBConnectorDuplicates : public DBConnectorTest,
                              public ::testing::WithParamInterface<DuplicateCase> {};
}  // namespace

// Either a known image id or a known match text makes the second insert a duplicate. Its image
// data differs in each case, so the data does not decide. Counting in both the store and the file
// shows that the two agree.
TEST_P(DBConnectorDuplicates, StoresARecognisedPhotoOnce) {
    DBConnector& store = connected();
    store.insert("img-1", "QUJD", R"({"id":1})");
    settle();
    store.insert(GetParam().secondId, "REVG", GetParam().secondRecord);
    settle();
    EXPECT_EQ(store.dataSize(), GetParam().rows);
    EXPECT_EQ(storedIds().size(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    StoreInserts, DBConnectorDuplicates,
    ::testing::Values(DuplicateCase{"same match text", "img-2", R"({"id":1})", 1},
                      DuplicateCase{"same image id", "img-1", R"({"id":2})", 1},
                      DuplicateCase{"both new", "img-2", R"({"id":2})", 2}),
    testsupport::CaseName());

// Inserts are accepted before connect() and in each stage of opening, then stored in turn.
// Duplicates are judged when their turn comes, so of four inserts three become rows.
TEST_F(DBConnectorTest, InsertsWhileBusyAreQueuedAndStoredInOrder) {
    DBConnector& store = open();
    store.insert("before-connect", "QQ==", "{\"n\":0}");
    store.connect();
    store.insert("during-open", "QQ==", "{\"n\":1}");
    platform::FrameLoop::instance().frame();  // opened: the table is being made
    store.insert("during-create", "QQ==", "{\"n\":2}");
    store.insert("during-create", "QQ==", "{\"n\":3}");  // its id is stored by then
    settle();
    EXPECT_EQ(storedIds(),
              (std::vector<std::string>{"before-connect", "during-open", "during-create"}));
    EXPECT_EQ(store.dataSize(), 3u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("len").asInt(), 0) << "the report is of the first read";
}

// While `gate` holds a row, the trigger aborts every insert into `matches`. The failed insert must
// clear the busy state and must not be remembered as stored, or the identical second insert would
// be dropped as a duplicate.
TEST_F(DBConnectorTest, AFailedInsertCanBeStoredLater) {
    DBConnector& store = connected();
    {
        auto side = platform::SqliteDatabase::open(file);
        ASSERT_TRUE(side->run("CREATE TABLE gate (x)"));
        ASSERT_TRUE(
            side->run("CREATE TRIGGER refuse BEFORE INSERT ON matches WHEN EXISTS "
                      "(SELECT 1 FROM gate) BEGIN SELECT RAISE(ABORT, 'closed'); END"));
        ASSERT_TRUE(side->run("INSERT INTO gate VALUES (1)"));
    }
    store.insert("img-1", "QUJD", "{}");
    settle();
    EXPECT_EQ(store.dataSize(), 0u);
    EXPECT_FALSE(store.busy());
    platform::SqliteDatabase::open(file)->run("DELETE FROM gate");
    store.insert("img-1", "QUJD", "{}");
    settle();
    EXPECT_EQ(store.dataSize(), 1u);
}

// SQLite creates a missing file but not a missing folder, so opening fails. The second connect()
// must not report again, and an insert is dropped without leaving the store busy.
TEST_F(DBConnectorTest, AStoreThatCannotOpenStillReportsAnEmptyStartOnce) {
    DBConnector& store = open(folder / "missing" / "Obelon.db");
    store.connect();
    settle();
    store.connect();
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("len").asInt(), 0);
    store.insert("img-1", "QUJD", "{}");
    settle();
    EXPECT_EQ(store.dataSize(), 0u);
}

// SQLite reads a file's header when a statement first needs it, so unlike the missing folder this
// error can show after the open has succeeded. The listener still gets its one empty report.
TEST_F(DBConnectorTest, AFileThatIsNotADatabaseReportsAnEmptyStart) {
    {
        std::FILE* junk = std::fopen(file.c_str(), "wb");
        std::fputs("this is not a database file, only some text that is long enough", junk);
        std::fclose(junk);
    }
    connected();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("len").asInt(), 0);
}
