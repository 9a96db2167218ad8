/*
 * Follows stored photo rows through start-up: they are decoded over several refreshes, handed on
 * in order, and followed by the cover click that opens the first screen. Most tests skip the
 * database and pass a made-up report to start; the last one writes rows through a DBConnector and
 * lets the guide read them. Time moves only through refresh, which advances a virtual clock and
 * runs one frame, so a test can name the exact refresh at which something happens.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/Cover.h"
#include "main/DBConnector.h"
#include "main/Main.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/SqliteWorker.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"

namespace {

// The base controller with its own start-up, recording what it hands on.
class OlderGuide : public Main {
public:
    void build() {
        onDesignBuilt();
        auto preloader = std::make_shared<platform::DisplayObject>();
        preloader->setName("lpreloader_mc");
        addChild(preloader);
        lpreloader_mc = preloader;
    }
    // Takes the place of the database's answer; the report has to be in dbReport_ before
    // dbConnected runs.
    void start(const BMParams& report) {
        dbReport_ = report;
        dbConnected();
    }
    void connectStore() {
        connectToDatabase();
        dbConnector_->connect();
    }
    std::vector<std::string> handed;
    int firstScreens = 0;

protected:
    // Recorded as id, byte count and name: four Base64 characters such as QUJD give three bytes,
    // so the first row becomes a:3:Arch. A count of 0 marks a row handed on without picture data.
    void addGalleryPoint(const DecodeJob& job) override {
        handed.push_back(job.id + ":" + std::to_string(job.bytes.size()) + ":" +
                         job.info["name"].asString());
    }
    void coverClick() override { ++firstScreens; }
};

struct StoredRow {
    std::string id;
    std::string base64;
    std::string match;
};

// Builds the report the controller reads, with the row count under len and the rows under data.
// The match stays a JSON text, so parsing it is part of what is tested.
BMParams reportOf(const std::vector<StoredRow>& rows) {
    platform::JsonValue data = platform::JsonValue::array();
    for (const StoredRow& row : rows) {
        platform::JsonValue json = platform::JsonValue::object();
        json.set("image_id", platform::JsonValue(row.id));
        json.set("image_data", platform::JsonValue(row.base64));
        json.set("match_id", platform::JsonValue(row.match));
        data.push(json);
    }
    BMParams params;
    params.set("len", platform::JsonValue(rows.size()));
    params.set("data", data);
    return params;
}

const std::vector<StoredRow> THREE_PHOTOS{{"a", "QUJD", R"({"name":"Arch"})"},
                                          {"b", "REVG", R"({"name":"Bridge"})"},
                                          {"c", "R0hJ", R"({"name":"Column"})"}};

class OlderStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::FrameLoop::instance().setClock(&clock);
        Cover::LOAD_DELAY = 0;
        guide = std::make_shared<OlderGuide>();
        guide->build();
    }
    // The guide goes first, while the loop still has its clock. The loop then lets go of the
    // clock, a member of this fixture, before it is destroyed. LOAD_DELAY is static and is set
    // back for other tests.
    void TearDown() override {
        guide.reset();
        platform::FrameLoop::instance().reset();
        platform::FrameLoop::instance().setClock(nullptr);
        Main::resetStatics();
        Cover::LOAD_DELAY = 0.5;
    }
    void refresh() {
        clock.advance(1000.0 / 60);
        platform::FrameLoop::instance().frame();
    }

    platform::VirtualClock clock;
    std::shared_ptr<OlderGuide> guide;
};

}  // namespace

TEST_F(OlderStartUp, ThreePhotosAreCountedEveryFifthRefreshAndTheCoverComesOnThe19th) {
    guide->start(reportOf(THREE_PHOTOS));
    EXPECT_EQ(guide->decodingLabel(), "0/3");
    EXPECT_TRUE(guide->loadingPreloader()->visible());
    std::vector<std::pair<int, std::string>> labels;
    int firstScreenAt = 0;
    // The loop runs past the 19th refresh, so a second opening of the first screen would be
    // counted. A label is noted only when it changes: 1/3 on refresh 5, 2/3 on 10, 3/3 on 15, with
    // the cover click four refreshes later.
    for (int number = 1; number <= 25; ++number) {
        std::string before = guide->decodingLabel();
        refresh();
        if (guide->decodingLabel() != before) labels.emplace_back(number, guide->decodingLabel());
        if (!firstScreenAt && guide->firstScreens) firstScreenAt = number;
    }
    EXPECT_EQ(labels,
              (std::vector<std::pair<int, std::string>>{{5, "1/3"}, {10, "2/3"}, {15, "3/3"}}));
    EXPECT_EQ(firstScreenAt, 19);
    EXPECT_EQ(guide->firstScreens, 1);
    EXPECT_FALSE(guide->decodingRuns());
    EXPECT_FALSE(guide->loadingPreloader()) << "the preloader is removed";
    EXPECT_EQ(guide->handed, (std::vector<std::string>{"a:3:Arch", "b:3:Bridge", "c:3:Column"}));
}

TEST_F(OlderStartUp, AnEmptyStoreGoesStraightToTheFirstScreen) {
    guide->start(reportOf({}));
    EXPECT_EQ(guide->firstScreens, 1);
    EXPECT_FALSE(guide->loadingPreloader());
    EXPECT_FALSE(guide->decodingRuns());
}

TEST_F(OlderStartUp, WithACoverDelayTheCoverShowsInstead) {
    Cover::LOAD_DELAY = 0.5;
    guide->start(reportOf({}));
    EXPECT_EQ(guide->firstScreens, 0);
    EXPECT_TRUE(guide->cover()->visible());
}

namespace {
struct UnreadableCase {
    std::string name;
    StoredRow row;
    std::vector<std::string> handed;
};
class OlderStartUpRows : public OlderStartUp,
                         public ::testing::WithParamInterface<UnreadableCase> {};
}  // namespace

TEST_P(OlderStartUpRows, ARowThatDoesNotDecodeIsSkippedAndTheCountGoesOn) {
    // The odd row comes first, so the good row after it shows that decoding carried on. Both are
    // counted, hence 2/2 even where only one was handed on.
    guide->start(reportOf({GetParam().row, THREE_PHOTOS[0]}));
    for (int number = 0; number < 20; ++number)
        refresh();
    std::vector<std::string> expected = GetParam().handed;
    expected.push_back("a:3:Arch");
    EXPECT_EQ(guide->handed, expected);
    EXPECT_EQ(guide->decodingLabel(), "2/2");
    EXPECT_EQ(guide->firstScreens, 1);
}

// A row without a picture is handed on only if its record has an imagePath, and then with 0 bytes;
// the other three cases hand on nothing.
INSTANTIATE_TEST_SUITE_P(
    StoredRows, OlderStartUpRows,
    ::testing::Values(UnreadableCase{"picture text not Base64",
                                     {"x", "not base64 at all!", R"({"name":"X"})"},
                                     {}},
                      UnreadableCase{"match text not a record", {"x", "QUJD", "{broken"}, {}},
                      UnreadableCase{"no picture but a picture address",
                                     {"x", "", R"({"name":"X","imagePath":"http://host/x.jpg"})"},
                                     {"x:0:X"}},
                      UnreadableCase{"no picture at all", {"x", "", R"({"name":"X"})"}, {}}),
    testsupport::CaseName());

TEST_F(OlderStartUp, PhotosStoredAtTheLastLaunchAreHandedOnAtTheNext) {
    std::string pattern = (std::filesystem::temp_directory_path() / "older-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in the buffer it is given, so pattern
    // has to be a writable string.
    std::filesystem::path folder = ::mkdtemp(pattern.data());
    platform::AppStorage::setDirectoryOverride(folder);
    platform::SqliteWorker::setFramesWaitForWork(true);
    {
        // Lives only within this block, so the earlier connector is gone before the guide opens
        // the same file.
        DBConnector earlier;
        earlier.connect();
        for (int number = 0; number < 5 && earlier.busy(); ++number)
            refresh();
        for (const StoredRow& row : THREE_PHOTOS)
            earlier.insert(row.id, row.base64, row.match);
        for (int number = 0; number < 20 && earlier.busy(); ++number)
            refresh();
        ASSERT_EQ(earlier.dataSize(), 3u);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / DBConnector::DB_FILE_NAME));
    guide->connectStore();
    for (int number = 0; number < 40 && !guide->firstScreens; ++number)
        refresh();
    EXPECT_EQ(guide->handed, (std::vector<std::string>{"a:3:Arch", "b:3:Bridge", "c:3:Column"}));
    EXPECT_EQ(guide->firstScreens, 1);
    // The guide is released before its folder is removed. The two settings undone below are static
    // and would otherwise reach into later tests.
    guide.reset();
    platform::SqliteWorker::setFramesWaitForWork(false);
    platform::AppStorage::setDirectoryOverride(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
