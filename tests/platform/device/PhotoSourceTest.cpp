/*
 * Checks file filters and the path of a picked photo from launch() to the one report that ends the
 * request: select, cancel or failure. HeadlessPhotoSource lets a test answer the chooser itself,
 * while DesktopPhotoSource takes a given file, the newest match in a folder, or the answer of a
 * chooser callback. A picked file is read and decoded away from the caller and its report is heard
 * only when the frame loop runs, so the tests call loop().frame() between the choice and their
 * expectations. Small JPEGs made here, some marked as lying on their side, serve as the photos.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/HeadlessPhotoSource.h"
#include "platform/pixels/JpegEncoder.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// One file name held against one pattern list, with patterns separated by semicolons.
struct FilterCase {
    const char* name;
    const char* patterns;
    const char* fileName;
    bool matches;
};

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

// A 4 x 2 JPEG whose EXIF orientation (6) says it must be turned a quarter clockwise.
std::vector<std::uint8_t> sidewaysJpeg() {
    // The two sides differ so that a turn shows in the size alone: 4 x 2 as stored becomes 2 x 4
    // upright.
    auto pixels = PixelData::create(4, 2, Transparency::Opaque, 0xFFFF0000);
    std::vector<std::uint8_t> jpeg = JpegEncoder::encode(*pixels, 90);
    // The segment is 36 bytes long, and halvesJpeg() copies exactly that many out of the finished
    // file. If its length changes, the count there must change too.
    const std::vector<std::uint8_t> exif = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,
                                            0,    'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
                                            0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00,
                                            0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The start marker takes the first two bytes of a JPEG, hence the offset of 2.
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());  // right after the start marker
    return jpeg;
}

// The stream is a temporary, so it is flushed and closed before the function returns and the file
// can be read, or given a new time, straight away.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Keeps every report of a photo source.
struct PhotoRecorder {
    // The listeners hold this recorder's address, so it must stay where it is and outlive any
    // report the source may still send. Tests therefore build it in place, right after the source
    // and before the first launch().
    explicit PhotoRecorder(PhotoSource& source) {
        for (const char* type : {PhotoSource::SELECT, PhotoSource::CANCEL, PhotoSource::FAILURE}) {
            source.addEventListener(type, [this](Event& event) {
                auto& photo = static_cast<PhotoEvent&>(event);
                types.push_back(photo.type());
                // Copies the event, so its path, bytes and pixels can still be examined after the
                // dispatch has ended. A later report overwrites it, while types keeps the full
                // sequence.
                last = photo;
            });
        }
    }
    std::vector<std::string> types;
    PhotoEvent last{""};
};

class PhotoSourceTest : public DeviceTest {
protected:
    // Creating a folder that already exists is no error, so a test may call this as often as it
    // likes and gets the same path.
    std::filesystem::path photos() {
        auto folder = root() / "photos";
        std::filesystem::create_directories(folder);
        return folder;
    }
};

}  // namespace

TEST_P(FileFilterTest, MatchesByExtensionIgnoringCase) {
    FileFilter filter{"Images", GetParam().patterns};
    EXPECT_EQ(filter.matches(GetParam().fileName), GetParam().matches)
        << GetParam().patterns << " / " << GetParam().fileName;
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileFilterTest,
    ::testing::Values(FilterCase{"Jpg", "*.jpg;*.jpeg", "photo.jpg", true},
                      FilterCase{"UpperCaseJpeg", "*.jpg;*.jpeg", "PHOTO.JPEG", true},
                      FilterCase{"SpaceAfterSemicolon", "*.jpg; *.jpeg", "a.jpeg", true},
                      FilterCase{"OtherExtension", "*.jpg;*.jpeg", "photo.png", false},
                      FilterCase{"ExtraExtension", "*.jpg;*.jpeg", "photo.jpg.txt", false},
                      FilterCase{"BareExtensionWord", "*.jpg;*.jpeg", "jpg", false},
                      FilterCase{"OnlyExtension", "*.jpg;*.jpeg", ".jpg", false},
                      FilterCase{"AnyPattern", "*.*", "anything", true},
                      FilterCase{"NoPattern", "", "photo.jpg", false}),
    testsupport::CaseName{});

// Follows one pick through its stages: choose() starts the work, the request stays open without a
// report, and the next frame delivers the picture and closes it. The bytes must be those of the
// file, unturned, while the pixels stand upright.
TEST_F(PhotoSourceTest, APickedJpegArrivesWithItsBytesAndStandsUpright) {
    auto camera = std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::Camera);
    PhotoRecorder recorder(*camera);
    const auto file = photos() / "sideways.jpg";
    writeFile(file, sidewaysJpeg());

    ASSERT_EQ(camera->launch(), PhotoSource::LaunchResult::Opened);
    // A launch() without filters is recorded as one that asks for images.
    EXPECT_EQ(camera->launches(), (std::vector<std::vector<FileFilter>>{{FileFilter::images()}}));
    camera->choose(file);
    EXPECT_TRUE(recorder.types.empty()) << "read and decoded on the pool, heard at a frame";
    EXPECT_TRUE(camera->isOpen());
    // The request still counts as open here, but its answer is already given, so a cancel must
    // neither replace the select nor add a second report.
    camera->cancel();  // the chooser has answered: ignored
    loop().frame();

    ASSERT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(recorder.last.path, file);
    EXPECT_EQ(recorder.last.bytes, sidewaysJpeg());
    ASSERT_TRUE(recorder.last.pixels);
    EXPECT_EQ(recorder.last.pixels->width(), 2);
    EXPECT_EQ(recorder.last.pixels->height(), 4);
    EXPECT_EQ(recorder.last.width, 2);
    EXPECT_EQ(recorder.last.height, 4);
    EXPECT_FALSE(camera->isOpen());
}

// A camera-sized JPEG of two halves, left red and right blue, 800 x 600 as stored.
std::vector<std::uint8_t> halvesJpeg(bool sideways) {
    auto pixels = PixelData::create(800, 600, Transparency::Opaque, 0xFFFF0000);
    // Paints the right half blue. Turned a quarter clockwise, the left half ends up on top, so a
    // sideways photo must come out red above blue.
    pixels->fillRect({400, 0, 400, 600}, 0xFF0000FF);
    std::vector<std::uint8_t> jpeg = JpegEncoder::encode(*pixels, 90);
    if (!sideways) return jpeg;
    // Only the segment is wanted from the small fixture, not its picture: the copy skips the
    // two-byte start marker and takes the 36 bytes that follow.
    const std::vector<std::uint8_t> sideways4x2 = sidewaysJpeg();
    // The EXIF segment of the sideways fixture, right after the start marker.
    jpeg.insert(jpeg.begin() + 2, sideways4x2.begin() + 2, sideways4x2.begin() + 2 + 36);
    return jpeg;
}

// The sizes of one reduced decode. Both needed and decoded refer to the picture after turning, so
// for a sideways photo the sides are swapped against the stored 800 x 600.
struct NeededCase {
    const char* name;
    bool sideways;
    PhotoSource::Size needed;   // of the upright picture
    PhotoSource::Size decoded;  // the decoder's smallest n/8 that covers it
};

// PhotoSourceTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PhotoNeededTest : public PhotoSourceTest, public ::testing::WithParamInterface<NeededCase> {};

TEST_P(PhotoNeededTest, AJpegIsDecodedNoLargerThanTheTakerNeeds) {
    const NeededCase& c = GetParam();
    auto camera = std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::Camera);
    PhotoRecorder recorder(*camera);
    const auto file = photos() / "camera.jpg";
    writeFile(file, halvesJpeg(c.sideways));
    std::vector<PhotoSource::Size> asked;
    // The callback is told the full size of the photo and answers with the size the taker needs.
    // Recording the arguments shows that it is asked exactly once and with the upright size.
    camera->launch({}, [&asked, &c](int width, int height) {
        asked.push_back({width, height});
        return c.needed;
    });
    camera->choose(file);
    loop().frame();

    ASSERT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::SELECT}));
    const PhotoSource::Size upright = c.sideways ? PhotoSource::Size{600, 800}
                                                 : PhotoSource::Size{800, 600};
    EXPECT_EQ(asked, (std::vector<PhotoSource::Size>{upright}));
    // The event's width and height still give the full photo, even when the pixels have been
    // decoded smaller; only the pixels' own size shows the reduction.
    EXPECT_EQ(recorder.last.width, upright.width);
    EXPECT_EQ(recorder.last.height, upright.height);
    const auto& pixels = *recorder.last.pixels;
    EXPECT_EQ((PhotoSource::Size{pixels.width(), pixels.height()}), c.decoded);
    // Turned as well as reduced: red on top of a sideways photo, on the left of an upright one.
    const std::uint32_t first = c.sideways ? pixels.getPixel(pixels.width() / 2, 2)
                                           : pixels.getPixel(2, pixels.height() / 2);
    // Both samples lie two pixels in from opposite ends and midway along the other side, far from
    // the border between the colours, where JPEG would blur them.
    const std::uint32_t last = c.sideways
                                   ? pixels.getPixel(pixels.width() / 2, pixels.height() - 3)
                                   : pixels.getPixel(pixels.width() - 3, pixels.height() / 2);
    // JPEG is lossy, so the colours are tested against a threshold and not for equality. Red sits
    // in bits 16 to 23 of the pixel and blue in the lowest eight.
    EXPECT_GT((first >> 16) & 0xFF, 200u);
    EXPECT_GT(last & 0xFF, 200u);
}

// An eighth of the upright photo is 100 x 75, or 75 x 100 when it lay sideways, and both sides
// must be covered. A need of 101 x 75 is one pixel too wide for 1/8 and takes 2/8, 200 x 150. For
// 333 x 250 the sides ask for 3.33 eighths each, so 4/8 gives 400 x 300. A need beyond the photo
// stops at 8/8: the decoder never enlarges.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PhotoNeededTest,
    ::testing::Values(NeededCase{"upright_eighth", false, {100, 75}, {100, 75}},
                      NeededCase{"upright_just_over_an_eighth", false, {101, 75}, {200, 150}},
                      NeededCase{"upright_shorter_side", false, {333, 250}, {400, 300}},
                      NeededCase{"sideways_swaps_the_sides", true, {250, 333}, {300, 400}},
                      NeededCase{"sideways_eighth", true, {75, 100}, {75, 100}},
                      NeededCase{"larger_than_the_photo", false, {1600, 1200}, {800, 600}}),
    testsupport::CaseName{});

struct BadFileCase {
    const char* name;
    std::optional<std::string> contents;  // none: the file is missing
};

class PhotoFailureTest : public PhotoSourceTest,
                         public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PhotoFailureTest, AFileThatIsNoPictureIsReportedAsAFailure) {
    auto browser = std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::FileBrowser);
    PhotoRecorder recorder(*browser);
    const auto file = photos() / "bad.jpg";
    // Without contents the file is not created, so the source is handed a path that leads nowhere.
    if (GetParam().contents) std::ofstream(file) << *GetParam().contents;

    browser->launch({FileFilter::images()});
    browser->choose(file);
    loop().frame();

    // A file that cannot be read or decoded ends the request like any other answer: one failure
    // with a message, no select beside it, and the source is free for the next launch.
    EXPECT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::FAILURE})) << GetParam().name;
    EXPECT_FALSE(recorder.last.message.empty());
    EXPECT_FALSE(browser->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Files, PhotoFailureTest,
                         ::testing::Values(BadFileCase{"missing", std::nullopt},
                                           BadFileCase{"empty", ""},
                                           BadFileCase{"text", "not a picture"},
                                           BadFileCase{"cut-off JPEG", "\xFF\xD8\xFF\xE0"}),
                         testsupport::CaseName{});

// Refused launches leave no trace: of the three calls only the opened one is listed in launches().
// After the first cancel the request is over, so the second cancel and the late picture are
// dropped without a report.
TEST_F(PhotoSourceTest, LaunchOpensOneRequestAtATimeAndOnlyWhereSupported) {
    auto roll = std::make_shared<HeadlessPhotoSource>(PhotoSource::Kind::PhotoRoll);
    PhotoRecorder recorder(*roll);

    roll->setSupported(false);
    EXPECT_EQ(roll->launch(), PhotoSource::LaunchResult::Unsupported);
    roll->setSupported(true);
    EXPECT_EQ(roll->launch(), PhotoSource::LaunchResult::Opened);
    EXPECT_EQ(roll->launch(), PhotoSource::LaunchResult::AlreadyOpen);
    roll->cancel();
    roll->cancel();  // nothing open: ignored
    roll->choose(PixelData::create(3, 3));

    EXPECT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::CANCEL}));
    EXPECT_EQ(roll->launches().size(), 1u);
}

TEST_F(PhotoSourceTest, DesktopTakesTheNewestMatchingPictureOfItsFolder) {
    const auto folder = photos();
    writeFile(folder / "older.jpg", sidewaysJpeg());
    // Two decoys must be passed over: this file is given the newest time but the wrong extension,
    // and the directory made below has a matching name but is no file.
    writeFile(folder / "notes.txt", {'x'});
    writeFile(folder / "newest.JPEG", sidewaysJpeg());
    std::filesystem::create_directory(folder / "folder.jpg");
    // The times are set by hand because files written one after another may carry the same time,
    // which would leave the order of the candidates open.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder / "older.jpg", now - std::chrono::hours(2));
    std::filesystem::last_write_time(folder / "newest.JPEG", now - std::chrono::hours(1));
    std::filesystem::last_write_time(folder / "notes.txt", now);

    // The settings name no file and no chooser, only a folder, so the source answers for itself
    // with the first candidate, the newest one.
    auto camera = std::make_shared<DesktopPhotoSource>(
        PhotoSource::Kind::Camera, DesktopPhotoSource::Settings{std::nullopt, folder, {}});
    PhotoRecorder recorder(*camera);
    EXPECT_TRUE(camera->isSupported());
    EXPECT_EQ(DesktopPhotoSource::candidatesIn(folder, {FileFilter::images()}),
              (std::vector<std::filesystem::path>{folder / "newest.JPEG", folder / "older.jpg"}));

    camera->launch();
    EXPECT_TRUE(recorder.types.empty()) << "never reported from inside launch()";
    loop().frame();

    ASSERT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(recorder.last.path, folder / "newest.JPEG");
    // The stored picture is 2 high, so a height of 4 shows that photos from this source are turned
    // upright too.
    EXPECT_EQ(recorder.last.pixels->height(), 4);
}

TEST_F(PhotoSourceTest, DesktopChooserPicksCancelsAndIsHeardOnlyOnce) {
    const auto folder = photos();
    writeFile(folder / "a.jpg", sidewaysJpeg());
    // The chooser below stores its request and its answer function here instead of answering at
    // once, which lets the test decide when, and how often, to answer. Both are declared before
    // the source because the callback refers to them.
    DesktopPhotoSource::Answer pending;
    DesktopPhotoSource::ChooserRequest asked{};
    auto browser = std::make_shared<DesktopPhotoSource>(
        PhotoSource::Kind::FileBrowser,
        DesktopPhotoSource::Settings{std::nullopt, folder,
                                     [&](const DesktopPhotoSource::ChooserRequest& request,
                                         DesktopPhotoSource::Answer answer) {
                                         asked = request;
                                         pending = std::move(answer);
                                     }});
    PhotoRecorder recorder(*browser);

    browser->launch({FileFilter::images()});
    // The next launch() overwrites pending, so the first answer function is copied now to be
    // called again once its request is over.
    auto firstAnswer = pending;
    EXPECT_EQ(asked.kind, PhotoSource::Kind::FileBrowser);
    EXPECT_EQ(asked.candidates, (std::vector<std::filesystem::path>{folder / "a.jpg"}));
    EXPECT_EQ(asked.filters, (std::vector<FileFilter>{FileFilter::images()}));
    // The first answer settles the request even though its report waits for the frame, so the
    // cancel that follows comes too late.
    pending(folder / "a.jpg");
    pending(std::nullopt);  // a second answer is ignored
    loop().frame();
    EXPECT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::SELECT}));

    browser->launch();
    // An answer function belongs to the request it was handed out for. If it reached whichever
    // request is open, this call would pick a file for the second one and the cancel below would
    // be lost.
    firstAnswer(folder / "a.jpg");  // answers the finished request: ignored
    pending(std::nullopt);
    // No frame is run before this check: a cancel has nothing to read or decode and is heard as
    // soon as the chooser answers, unlike a select.
    EXPECT_EQ(recorder.types, (std::vector<std::string>{PhotoSource::SELECT, PhotoSource::CANCEL}));

    browser->launch();
    // Drops the test's reference while the third request is still open. The answer function
    // outlives the source, so it must notice that the source has gone before it touches it.
    browser.reset();
    pending(folder / "a.jpg");  // the source is gone: nothing happens
    loop().frame();
}

// Compares three setups without a chooser: a fixed file is picked as it is, a folder with no
// candidates gives a cancel, and settings with neither file nor folder make launch() answer
// Unsupported and open nothing.
TEST_F(PhotoSourceTest, DesktopWithAGivenFileOrNothingToPick) {
    const auto file = photos() / "given.jpg";
    writeFile(file, sidewaysJpeg());
    auto given = std::make_shared<DesktopPhotoSource>(
        PhotoSource::Kind::Camera, DesktopPhotoSource::Settings{file, std::nullopt, {}});
    PhotoRecorder givenRecorder(*given);
    // The folder named none is never created, so a folder that does not exist is treated like one
    // with no pictures and is no failure.
    auto empty = std::make_shared<DesktopPhotoSource>(
        PhotoSource::Kind::PhotoRoll,
        DesktopPhotoSource::Settings{std::nullopt, photos() / "none", {}});
    PhotoRecorder emptyRecorder(*empty);
    auto unconfigured = std::make_shared<DesktopPhotoSource>(PhotoSource::Kind::Camera,
                                                             DesktopPhotoSource::Settings{});

    ::testing::internal::CaptureStderr();
    given->launch();
    empty->launch();
    EXPECT_EQ(unconfigured->launch(), PhotoSource::LaunchResult::Unsupported);
    // Neither source has a chooser to wait for, so running frames is all it takes for both reports
    // to arrive.
    loop().frame();
    loop().frame();
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(givenRecorder.types, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(givenRecorder.last.path, file);
    EXPECT_EQ(emptyRecorder.types, (std::vector<std::string>{PhotoSource::CANCEL}));
}
