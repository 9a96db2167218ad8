/*
 * Runs the SQLite wrapper's open, run and query against real files in a scratch folder. The
 * fixture gives its tests a new database with one empty table t of two text columns, while the
 * open tests arrange the path themselves. A failed call tests as false, and query's rows are keyed
 * by column name, so a result is checked before it is dereferenced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/storage/SqliteDatabase.h"

using platform::SqliteDatabase;

namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test goes on to
    // dereference a null database.
    void SetUp() override {
        database = SqliteDatabase::open(scratch.root() / "test.db");
        ASSERT_TRUE(database);
        ASSERT_TRUE(database->run("CREATE TABLE t (a TEXT, b TEXT)"));
    }
    // Members are destroyed in reverse order, so the database goes before the scratch folder that
    // holds its file.
    ScratchFolder scratch;
    std::unique_ptr<SqliteDatabase> database;
};

}  // namespace

TEST_F(SqliteDatabaseTest, BoundValuesAreStoredAsTheyStand) {
    // Spliced into the SQL, this text would close the literal and start a second statement; bound,
    // it must come back byte for byte.
    const std::string hostile = "x'); DROP TABLE t; --";
    std::vector<std::string> values{hostile, "it's \"quoted\""};
    ASSERT_TRUE(database->run("INSERT INTO t (a, b) VALUES (?1, ?2)", values));
    auto rows = database->query("SELECT a, b FROM t");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].at("a"), hostile);
    EXPECT_EQ((*rows)[0].at("b"), "it's \"quoted\"");
}

TEST_F(SqliteDatabaseTest, RefusesATrailingStatementAndAMissingValue) {
    EXPECT_FALSE(database->run("INSERT INTO t (a) VALUES ('1'); DROP TABLE t"));
    // One value for two placeholders. SQLite itself would read the unbound ?2 as NULL, so the
    // refusal has to come from the wrapper.
    std::vector<std::string> one{"only"};
    EXPECT_FALSE(database->run("INSERT INTO t (a, b) VALUES (?1, ?2)", one));
    auto rows = database->query("SELECT a FROM t");
    ASSERT_TRUE(rows);  // the table is still there
    // No rows means the INSERT before the trailing DROP did not take effect either.
    EXPECT_TRUE(rows->empty());
}

TEST_F(SqliteDatabaseTest, AFailingStatementAnswersNothing) {
    EXPECT_FALSE(database->query("SELECT nope FROM missing"));
    EXPECT_FALSE(database->lastError().empty());
}

TEST_F(SqliteDatabaseTest, NullColumnsAreLeftOutOfTheRow) {
    ASSERT_TRUE(database->run("INSERT INTO t (a) VALUES ('set')"));
    auto rows = database->query("SELECT a, b FROM t");
    ASSERT_TRUE(rows);
    // A missing key tells NULL apart from an empty string, which would be present.
    EXPECT_EQ((*rows)[0].count("b"), 0u);
}

TEST(SqliteDatabaseOpen, AFileInAMissingFolderDoesNotOpen) {
    ScratchFolder scratch;
    EXPECT_FALSE(SqliteDatabase::open(scratch.root() / "no" / "such" / "folder.db"));
}

// Reading a FIFO would wait for a writer for ever; the database starts empty instead.
TEST(SqliteDatabaseOpen, AFifoInTheFilesPlaceOpensAsAnEmptyDatabase) {
    ScratchFolder scratch;
    const std::filesystem::path file = scratch.root() / "photos.db";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto database = SqliteDatabase::open(file);
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->run("CREATE TABLE t (a TEXT)"));
    auto rows = database->query("SELECT a FROM t");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    EXPECT_TRUE(std::filesystem::is_fifo(file)) << "what is in the file's place is left alone";
}
