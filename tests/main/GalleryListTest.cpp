/*
 * Follows a PhotoRecord from addPoint() to its row in the list. Its picture may be there already,
 * come by download or be decoded from stored JPEG bytes; in the last two cases the row appears
 * some frames later, so tests advance time with ms() or single steps before they look. Answers can
 * be held back and released to fix the order of arrival. The gallery's events collect in reports,
 * and the static encode clock is shared state that must be cleared after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/Gallery.h"
#include "main/GalleryLX.h"
#include "platform/pixels/JpegDecoder.h"
#include "platform/text/TextCase.h"
#include "tests/main/MonumentPagesFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

// The photo list of the older guide: records in, rows out, pictures downloaded and re-encoded.

namespace {

using monumenttest::info;
using monumenttest::scene;

// Every read moves it on, so each slice of an encoder overruns its budget after a few row
// groups; time on the virtual frame clock stands still inside a frame.
class SteppingClock final : public platform::Clock {
public:
    double nowMs() const override { return now_ += 5; }

private:
    // Mutable because nowMs() is const in the interface, yet each reading has to advance the time
    // by 5 ms.
    mutable double now_ = 0;
};

// Gives each test an initialised gallery that is already being recorded, and short ways to make
// records with or without a ready picture.
class GalleryList : public monumenttest::MonumentPagesFixture {
protected:
    void SetUp() override {
        MonumentPagesFixture::SetUp();
        gallery = page<Gallery>("Gallery");
        ASSERT_TRUE(gallery);
        // Other event types are left out, so the tests can compare the whole list of report types
        // exactly.
        record(*gallery, {BMEvent::IMAGE_LOADED, BMEvent::POINTS_SELECT, BMEvent::POINTS_SELECTED});
    }
    void TearDown() override {
        // The clock set by a test is a local of its body and is gone by now. The pointer has to be
        // cleared before the base class takes the pages down, and this also runs when an ASSERT
        // ended the test early.
        Gallery::ENCODE_CLOCK = nullptr;
        MonumentPagesFixture::TearDown();
    }
    // The id is a JsonValue so that a test can pass a number or a text for the same photo.
    static std::shared_ptr<PhotoRecord> photo(platform::JsonValue id, MonumentInfo monument = {}) {
        auto made = std::make_shared<PhotoRecord>();
        made->id = std::move(id);
        made->info = std::move(monument);
        return made;
    }
    // A record with its picture in hand and no path to download gets its row inside addPoint(), so
    // tests using it need not wait.
    static std::shared_ptr<PhotoRecord> withImage(platform::JsonValue id, int width = 320,
                                                  int height = 200) {
        auto made = photo(std::move(id), info("Arch", "Rome"));
        made->image = std::make_shared<platform::Bitmap>(scene(width, height));
        return made;
    }
    // Gives the record that the report at this position carried, or null when the report has none.
    std::shared_ptr<PhotoRecord> announced(std::size_t at) const {
        const auto* held = reports.at(at).params.get<std::shared_ptr<PhotoRecord>>("imageObj");
        return held ? *held : nullptr;
    }
    std::shared_ptr<Gallery> gallery;
};

// Ids are compared as text, so the number 7 and the string "7" are one photo. A repeat adds no
// row, and its own needToDispatch decides whether the first record is announced again.
TEST_F(GalleryList, TheSameIdTwiceGivesOneRowAndAnnouncesTheFirstRecordAgain) {
    auto first = withImage(7);
    first->needToDispatch = true;
    gallery->addPoint(first);
    auto again = withImage("7");
    again->needToDispatch = true;
    gallery->addPoint(again);
    gallery->addPoint(withImage(7));

    EXPECT_EQ(gallery->monuments.size(), 1u);
    EXPECT_EQ(gallery->pointsNum(), 1);
    EXPECT_EQ(gallery->ids, (std::vector<std::string>{"7"}));
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{"image-loaded", "image-loaded"}))
        << "the repeat without needToDispatch announces nothing";
    EXPECT_EQ(announced(0), first);
    EXPECT_EQ(announced(1), first) << "the record listed first, not the repeat";
}

TEST_F(GalleryList, PicturesArriving3Then1Then2AreStacked1Then2Then3) {
    // Three heights, so a wrong order shows in the positions.
    const std::vector<int> heights = {200, 300, 400};
    std::vector<std::shared_ptr<PhotoRecord>> records;
    for (std::size_t at = 0; at < heights.size(); ++at) {
        auto made = photo(static_cast<double>(at + 1), info("Monument", "Town"));
        // The answer is held until the test releases it by name, which makes the order of arrival
        // certain.
        made->imagePath = serveHeld("p" + std::to_string(at + 1) + ".png", *scene(640, heights[at]));
        records.push_back(made);
        gallery->addPoint(made);
    }
    ms(40);
    ASSERT_TRUE(gallery->monuments.empty()) << "no picture has come";
    ASSERT_EQ(fake.release(std::string(monumenttest::kHost) + "p3.png"), 1u);
    ms(40);
    ASSERT_EQ(gallery->monuments.size(), 1u) << "only the third has come";
    EXPECT_EQ(gallery->monuments[0]->record, records[2]);
    EXPECT_DOUBLE_EQ(gallery->monuments[0]->y(), 0) << "records without a row take no space";
    ASSERT_EQ(fake.release(std::string(monumenttest::kHost) + "p1.png"), 1u);
    ms(40);
    ASSERT_EQ(gallery->monuments.size(), 2u);
    EXPECT_DOUBLE_EQ(records[0]->point.lock()->y(), 0) << "the first goes above the third";
    // The third record already had its row at 0 and must move down when an earlier one arrives. It
    // goes to 200 + DY here, and to 500 + 2 * DY once the second has come between them.
    EXPECT_DOUBLE_EQ(records[2]->point.lock()->y(), 200 + Gallery::DY);
    ASSERT_EQ(fake.release(std::string(monumenttest::kHost) + "p2.png"), 1u);
    ms(40);
    ASSERT_EQ(gallery->monuments.size(), 3u);
    EXPECT_DOUBLE_EQ(records[0]->point.lock()->y(), 0);
    EXPECT_DOUBLE_EQ(records[1]->point.lock()->y(), 200 + Gallery::DY);
    EXPECT_DOUBLE_EQ(records[2]->point.lock()->y(), 200 + 300 + 2 * Gallery::DY);
}

// The place is what the label should show, and cut says whether the name is expected to lose its
// end.
struct LabelCase {
    const char* name;
    const char* monument;
    const char* location;
    const char* location2;
    bool cut;
    const char* place;
};

class GalleryLabels : public GalleryList, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GalleryLabels, TheLabelFitsTheNameAndShowsThePlace) {
    const LabelCase& row = GetParam();
    auto made = withImage(1);
    made->info = info(row.monument, row.location, row.location2);
    gallery->addPoint(made);
    ASSERT_EQ(gallery->monuments.size(), 1u);
    auto name = platform::child<platform::TextField>(*gallery->monuments[0], "label_mc/name_txt");
    auto place =
        platform::child<platform::TextField>(*gallery->monuments[0], "label_mc/location_txt");
    ASSERT_TRUE(name && place);
    EXPECT_EQ(place->text(), row.place);
    // The label shows the name in capitals, so both the whole and the cut name are compared with
    // the upper-case text.
    const std::string upper = platform::text::TextCase::upper(row.monument);
    const std::string shown = name->text();
    if (!row.cut) {
        EXPECT_EQ(shown, upper);
        return;
    }
    // Keeps the two substr calls below within the text, since size() - 3 would wrap round for a
    // shorter one.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(upper.rfind(kept, 0), 0u) << "a beginning of the name";
    // The longest beginning that fits is the kept part and the three letters "..." took.
    auto probe = platform::child<platform::TextField>(
        *platform::DesignLibrary::instance().build("pointLabel"), "name_txt");
    // Measures in a fresh label with the same field width. If 20 letters were kept, the first 23
    // must fit and the first 24 must not, so the cut is neither too late nor too early.
    probe->setText(upper.substr(0, kept.size() + 3));
    EXPECT_LE(probe->textWidth(), probe->width());
    probe->setText(upper.substr(0, kept.size() + 4));
    EXPECT_GT(probe->textWidth(), probe->width());
}

// The second location is preferred and the first stands in when it is empty. The case names
// contain spaces, which GoogleTest does not allow in test names, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Table, GalleryLabels,
    ::testing::Values(LabelCase{"a name that fits is whole", "Pantheon", "Rome",
                                "Piazza della Rotonda", false, "Piazza della Rotonda"},
                      LabelCase{"an empty location2 shows location", "Colosseum", "Rome", "", false,
                                "Rome"},
                      LabelCase{"a long name is cut with three dots",
                                "Basilica of Saint Mary of the Flowers and its Bell Tower",
                                "Florence", "", true, "Florence"}),
    testsupport::CaseName());

TEST_F(GalleryList, APictureAndADownloadTakeTheDownload) {
    // The 100 x 50 picture differs in shape from the 320 x 400 download, so the final 640 x 800
    // can only have come from the download, doubled to the list's width.
    auto made = withImage(3, 100, 50);
    made->imagePath = serve("download.png", *scene(320, 400, 0xFF2E8B57));
    gallery->addPoint(made);
    EXPECT_TRUE(gallery->monuments.empty()) << "the given picture is not shown";
    EXPECT_FALSE(gallery->isEmpty()) << "accepted before its row exists";
    EXPECT_TRUE(shown(gallery->loading_mc));
    EXPECT_FALSE(shown(gallery->empty_mc));
    ms(100);
    ASSERT_EQ(gallery->monuments.size(), 1u);
    EXPECT_EQ(downloadsOf(monumenttest::kHost + std::string("download.png")), 1u);
    EXPECT_EQ(made->image->pixelData()->width(), 640) << "scaled to the list's width";
    EXPECT_EQ(made->image->pixelData()->height(), 800);
    // The path is cleared once the picture is in, and the loading sign goes with it.
    EXPECT_TRUE(made->imagePath.empty());
    EXPECT_FALSE(shown(gallery->loading_mc));
}

// A record whose download fails is still counted and keeps the gallery from being empty, though it
// has neither picture nor row. Code that reads pointsNum() must not take it for the number of
// rows.
TEST_F(GalleryList, AFailedDownloadLeavesTheRecordWithoutARowAndTheSignOn) {
    auto made = photo(4, info("Gate", "Berlin"));
    made->imagePath = serve("missing.png", *scene(10, 10), 0, 404);
    gallery->addPoint(made);
    ms(100);
    EXPECT_TRUE(gallery->monuments.empty());
    EXPECT_EQ(gallery->pointsNum(), 1);
    EXPECT_FALSE(gallery->isEmpty());
    EXPECT_TRUE(shown(gallery->loading_mc));
    EXPECT_FALSE(made->image);
}

TEST_F(GalleryList, ARecordBeforeInitIsDropped) {
    // build() makes the gallery without initialising it, unlike page() in SetUp. The record is
    // dropped and not queued: even after the wait there is no request for its picture.
    auto early = build<Gallery>("Gallery");
    ASSERT_TRUE(early);
    auto made = photo(5, info("Tower", "Pisa"));
    made->imagePath = serve("early.png", *scene(64, 64));
    early->addPoint(made);
    ms(100);
    EXPECT_TRUE(early->isEmpty());
    EXPECT_EQ(early->pointsNum(), 0);
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_TRUE(shown(early->empty_mc));
}

// The announcement has to wait for the encoder, because listeners find the JPEG in the record's
// bytes. The 480 x 240 picture is scaled by 640 / 480, so its 240 rows become 320. Only the size
// is compared after decoding, as JPEG does not keep exact pixels.
TEST_F(GalleryList, ADownloadIsAnnouncedWithItsJpegOnceItsRowIsMade) {
    auto made = photo(6, info("Bridge", "Prague"));
    made->needToDispatch = true;
    made->imagePath = serve("bridge.png", *scene(480, 240));
    gallery->addPoint(made);
    ms(100);
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{"image-loaded"}));
    EXPECT_EQ(announced(0), made);
    ASSERT_FALSE(made->bytes.empty());
    auto decoded = platform::JpegDecoder::decode(made->bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 640);
    EXPECT_EQ(decoded->height(), 320);
    EXPECT_FALSE(made->enc) << "the encoder goes when it is done";
}

TEST_F(GalleryList, SeveralDownloadsEncodeAtOnceEachWithItsOwnEncoder) {
    SteppingClock slices;
    // Has to be set before the first download arrives, or the encoders could finish within one
    // frame and the overlap would not be seen.
    Gallery::ENCODE_CLOCK = &slices;
    std::vector<std::shared_ptr<PhotoRecord>> records;
    for (int at = 0; at < 3; ++at) {
        auto made = photo(at + 10, info("Dome", "Town"));
        made->imagePath = serve("enc" + std::to_string(at) + ".png", *scene(640, 480));
        records.push_back(made);
        gallery->addPoint(made);
    }
    // Goes frame by frame and stops as soon as the third encoder exists, to catch the moment when
    // all three are at work. The limit of 30 frames turns a missing encoder into a failed check
    // instead of an endless loop.
    for (int frame = 0; frame < 30 && !records[2]->enc; ++frame)
        host->step();
    ASSERT_TRUE(records[0]->enc && records[1]->enc && records[2]->enc);
    EXPECT_NE(records[0]->enc, records[1]->enc);
    EXPECT_TRUE(gallery->monuments.empty()) << "no row before its JPEG is ready";
    for (int frame = 0; frame < 200 && gallery->monuments.size() < 3; ++frame)
        host->step();
    ASSERT_EQ(gallery->monuments.size(), 3u);
    for (const auto& made : records) {
        EXPECT_FALSE(made->bytes.empty());
        EXPECT_FALSE(made->enc);
    }
}

// Stored bytes are scaled like a download: 320 x 160 becomes 640 x 320. The record's loader is
// released once the row is there.
TEST_F(GalleryList, StoredJpegBytesAreDecodedOffTheUiThreadIntoARow) {
    auto made = photo(8, info("Castle", "Edinburgh"));
    made->bytes = monumenttest::jpegOf(*scene(320, 160));
    gallery->addPoint(made);
    EXPECT_TRUE(gallery->monuments.empty()) << "the decode is the workers'";
    ms(50);
    ASSERT_EQ(gallery->monuments.size(), 1u);
    EXPECT_EQ(made->image->pixelData()->width(), 640);
    EXPECT_EQ(made->image->pixelData()->height(), 320);
    EXPECT_FALSE(made->ldr);
}

TEST_F(GalleryList, APressSelectsARowAndATapWithoutDragSelectsItAgain) {
    // Taller together than the page, so that the content can be dragged.
    gallery->addPoint(withImage(1, 640, 700));
    gallery->addPoint(withImage(2, 640, 700));
    // The first row ends at 700, so a click at 900 falls on the second. The press gives
    // point-select and the release without movement gives point-selected, which also carries the
    // picture.
    host->click(320, 900);
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{"point-select", "point-selected"}));
    const auto* chosen = reports[1].params.get<std::shared_ptr<ShownRecord>>("obj");
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ((*chosen)->id.asString(), "2");
    const auto* copy = reports[1].params.get<std::shared_ptr<platform::Bitmap>>("bmp");
    ASSERT_TRUE(copy && *copy);
    EXPECT_NE(*copy, (*chosen)->image) << "a copy of the record's picture";

    reports.clear();
    // The press that starts the drag still selects its row; moving 100 up before the release is
    // what suppresses the second report.
    host->drag({320, 500}, {320, 400}, 200);
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{"point-select"})) << "a drag is no tap";
}

TEST_F(GalleryList, SelectingByIdAndAtRandom) {
    // An empty gallery has no point to choose and must answer null.
    EXPECT_EQ(gallery->randomPoint(), nullptr);
    gallery->addPoint(withImage(21));
    gallery->addPoint(withImage(22));
    EXPECT_TRUE(gallery->selectPointByID(22));
    EXPECT_FALSE(gallery->selectPointByID(23));
    // Just the successful choice is reported; the unknown id 23 returns false and sends nothing.
    ASSERT_EQ(reportTypes(), (std::vector<std::string>{"point-select"}));
    EXPECT_EQ((*reports[0].params.get<std::shared_ptr<ShownRecord>>("obj"))->id.asString(), "22");
    auto any = gallery->randomPoint();
    EXPECT_TRUE(any == gallery->points[0] || any == gallery->points[1]);
}

TEST_F(GalleryList, TheBlackVariantPaintsItsPageBlack) {
    // Hides the gallery made by SetUp so that its page does not mix with the black one in the
    // frame.
    gallery->setVisible(false);
    auto black = page<GalleryLX>("GalleryLX");
    ASSERT_TRUE(black);
    black->addPoint(withImage(1, 640, 200));
    EXPECT_TRUE(black->visible());
    // The single row is 200 high, so y 1000 lies on bare page and y 20 inside the picture.
    EXPECT_EQ(host->frame().pixel(320, 1000), 0xFF000000u) << "under the last row";
    EXPECT_NE(host->frame().pixel(320, 20), 0xFF000000u) << "the row's picture";
}

}  // namespace
