/*
 * Tests the file picker in two layers. The model tests use temporary folders or plain lists of
 * names to check listing, selection, scrolling, browsing, links and the display of odd file names.
 * The desktop tests put the drawn picker on a headless stage, open it by launching a camera
 * source, and follow a click or key to the photo event that the source sends. Listings are read
 * when a folder is opened, so several tests change the disk afterwards to see how the model copes
 * with a stale entry.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/FilePickerDesktop.h"
#include "platform/device/FilePickerModel.h"
#include "platform/host/HeadlessHost.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Owns a fresh temporary folder and removes it with everything in it when the test ends.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "picker-test-XXXXXX").string();
        // The call writes the unique name over the six X characters, so it needs the string's own
        // writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    // The stream is a temporary, so the file is closed and complete on disk when this returns. The
    // name may contain a subfolder, as in "Art/x.jpeg", but that subfolder must already exist.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path path_;
};

// A small landscape picture: a sky of the given colour over a dark ground.
std::vector<std::uint8_t> pictureJpeg(std::uint32_t sky) {
    // The sky colour comes without alpha, so the top byte is set to make it opaque. The width of
    // 320 is the value that the desktop tests expect back from the photo event.
    auto pixels = PixelData::create(320, 240, Transparency::Opaque, 0xFF000000 | sky);
    cairo_t* cairo = cairo_create(pixels->surface());
    cairo_set_source_rgb(cairo, 0.2, 0.25, 0.2);
    cairo_rectangle(cairo, 0, 160, 320, 80);
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 1, 0.95, 0.7);
    // The end angle of 6.3 is just over two pi, so the arc closes into a full disc.
    cairo_arc(cairo, 230, 70, 34, 0, 6.3);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    // Finishes pending drawing before the encoder reads the pixels directly. Destroying the
    // context above released only its own hold on the surface.
    cairo_surface_flush(pixels->surface());
    return JpegEncoder::encode(*pixels, 90);
}

// Drops the folder part, which is different on each run, so that listings can be compared with
// fixed names.
std::vector<fs::path> names(const std::vector<fs::path>& paths) {
    std::vector<fs::path> result;
    for (const auto& path : paths)
        result.push_back(path.filename());
    return result;
}

TEST(FilePickerModelTest, ListsOnlyMatchingRegularFilesByNameIgnoringCase) {
    Folder folder;
    // The name "jpg" has no extension and must be left out, while "b.JPG" matches although its
    // extension is in capitals. The folder made below ends in .jpg but is no regular file.
    for (const char* name : {"b.JPG", "A.jpg", "c.jpeg", "notes.txt", "scan.png", "jpg"})
        folder.write(name, {1, 2, 3});
    fs::create_directory(folder.path() / "album.jpg");
    EXPECT_EQ(names(FilePickerModel::list(folder.path(), {FileFilter::images()})),
              (std::vector<fs::path>{"A.jpg", "b.JPG", "c.jpeg"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(FilePickerModel::list(folder.path() / "missing", {FileFilter::images()}).empty());
}

struct FolderCase {
    const char* name;
    // The text of the user directories file, not its path; an empty string stands for no file.
    const char* userDirs;
    const char* expected;
};

class PicturesFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PicturesFolderTest, ReadsTheUserDirsFile) {
    EXPECT_EQ(FilePickerModel::picturesFolder("/home/ann", GetParam().userDirs),
              fs::path(GetParam().expected));
}

// A usable entry is absolute or starts with $HOME, which is replaced by the home given to the
// call: "$HOME/Bilder" becomes /home/ann/Bilder. Comment lines and leading spaces are passed over.
// An entry that is relative, lacks its closing quote or names the home folder itself falls back to
// Pictures under the home.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturesFolderTest,
    ::testing::Values(
        FolderCase{"UnderHome",
                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   "/home/ann/Bilder"},
        FolderCase{"Absolute", "# written by hand\n  XDG_PICTURES_DIR=\"/srv/photos\"\n",
                   "/srv/photos"},
        FolderCase{"NoFile", "", "/home/ann/Pictures"},
        FolderCase{"HomeItselfMeansNone", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann/Pictures"},
        FolderCase{"RelativeIsRefused", "XDG_PICTURES_DIR=\"Pictures/x\"\n", "/home/ann/Pictures"},
        FolderCase{"Unterminated", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", "/home/ann/Pictures"}),
    testsupport::CaseName{});

struct MoveCase {
    const char* name;
    int from;
    FilePickerModel::Move move;
    int expected;
};

class PickerMoveTest : public ::testing::TestWithParam<MoveCase> {};

// Seven files in rows of three: 0 1 2 / 3 4 5 / 6.
TEST_P(PickerMoveTest, MovesStayInsideTheGrid) {
    // Three columns, with two rows visible at a time.
    FilePickerModel model(std::vector<fs::path>(7, "x.jpg"), 3, 2);
    model.select(GetParam().from);
    model.move(GetParam().move);
    EXPECT_EQ(model.selected(), GetParam().expected);
}

using Move = FilePickerModel::Move;
// Left and Right run through the files in order, across row ends, and stop at 0 and 6. Up and Down
// step by three: Down from 5 would reach 8, past the end, so it takes the last file, 6. Down from
// 6 stays, because there is no further row, and Up from 2 stays for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickerMoveTest,
    ::testing::Values(MoveCase{"RightAlongARow", 0, Move::Right, 1},
                      MoveCase{"RightWrapsToTheNextRow", 2, Move::Right, 3},
                      MoveCase{"RightAtTheEndStays", 6, Move::Right, 6},
                      MoveCase{"LeftAtTheStartStays", 0, Move::Left, 0},
                      MoveCase{"DownOneRow", 1, Move::Down, 4},
                      MoveCase{"DownIntoAShortRowTakesTheLast", 5, Move::Down, 6},
                      MoveCase{"DownOnTheLastRowStays", 6, Move::Down, 6},
                      MoveCase{"UpOneRow", 4, Move::Up, 1},
                      MoveCase{"UpOnTheFirstRowStays", 2, Move::Up, 2},
                      MoveCase{"Last", 1, Move::Last, 6}, MoveCase{"First", 5, Move::First, 0}),
    testsupport::CaseName{});

TEST(FilePickerModelTest, TheSelectionIsScrolledIntoViewAndTheWheelStopsAtTheEnds) {
    FilePickerModel model(std::vector<fs::path>(10, "x.jpg"), 3, 2);  // four rows, two shown
    // File 9 is in row 3, so with two rows shown the first visible row must become 2, which is
    // also the furthest the view can scroll.
    model.move(Move::Last);
    EXPECT_EQ(model.firstRow(), 2);
    model.move(Move::First);
    EXPECT_EQ(model.firstRow(), 0);
    // Scrolling by nine rows is held to the last possible position, 2, and the way back is held to
    // 0.
    model.scrollRows(9);
    EXPECT_EQ(model.firstRow(), 2);
    EXPECT_EQ(model.selected(), 0);  // the wheel leaves the selection alone
    model.scrollRows(-9);
    EXPECT_EQ(model.firstRow(), 0);
}

TEST(FilePickerModelTest, EndsOnceChosenOrCancelledAndAnEmptyFolderCannotBeChosen) {
    // With no entries the selection is -1; choosing is refused and a move changes nothing, so the
    // picker stays open until it is cancelled.
    FilePickerModel empty({}, 3, 2);
    EXPECT_EQ(empty.selected(), -1);
    EXPECT_FALSE(empty.choose());
    empty.move(Move::Right);
    EXPECT_EQ(empty.outcome(), FilePickerModel::Outcome::Open);

    // The first file starts selected, so one move to the right reaches b.jpg. Once it is chosen, a
    // later cancel or move must change neither the outcome nor the file.
    FilePickerModel chosen({"a.jpg", "b.jpg"}, 3, 2);
    chosen.move(Move::Right);
    EXPECT_TRUE(chosen.choose());
    chosen.cancel();
    chosen.move(Move::Left);
    EXPECT_EQ(chosen.outcome(), FilePickerModel::Outcome::Chosen);
    EXPECT_EQ(chosen.chosen(), fs::path("b.jpg"));

    // The reverse order holds as well: after a cancel, choosing is refused and no file is given.
    FilePickerModel cancelled({"a.jpg"}, 3, 2);
    cancelled.cancel();
    EXPECT_FALSE(cancelled.choose());
    EXPECT_EQ(cancelled.outcome(), FilePickerModel::Outcome::Cancelled);
    EXPECT_FALSE(cancelled.chosen());
}

// Writes each entry as a short text, with "up" for the parent folder and a slash after a
// subfolder, so that kind, name and order are compared together.
std::vector<std::string> shown(const FilePickerModel& model) {
    std::vector<std::string> result;
    for (const auto& entry : model.entries()) {
        using Kind = FilePickerModel::Entry::Kind;
        const std::string name = entry.path.filename().string();
        result.push_back(entry.kind == Kind::Parent   ? "up"
                         : entry.kind == Kind::Folder ? name + "/"
                                                      : name);
    }
    return result;
}

TEST(FilePickerModelTest, BrowsesATreeOfFoldersWithPicturesFromItsStartFolder) {
    Folder root;
    // Resolves links in the path of the temporary folder, because the model reports folders in
    // resolved form and the comparisons below are exact.
    const fs::path top = fs::canonical(root.path());
    for (const char* name : {"b.jpg", "A.jpg", "notes.txt"})
        root.write(name, {1, 2, 3});
    // "Art" must come before "Art/old", since each call creates one level only. The hidden folder
    // .cache must not appear in the listing.
    for (const char* name : {"zoo", "Art", ".cache", "Art/old"})
        fs::create_directory(top / name);
    root.write("Art/x.jpeg", {1});
    FilePickerModel model(top, {FileFilter::images()}, 3, 2);
    EXPECT_EQ(model.folder(), top);
    // The way up comes first, then folders, then pictures, each group sorted without regard to
    // case. This puts Art at index 1 and the first picture at index 3.
    EXPECT_EQ(shown(model), (std::vector<std::string>{"up", "Art/", "zoo/", "A.jpg", "b.jpg"}));
    EXPECT_EQ(model.entries().front().path, top.parent_path());
    EXPECT_EQ(model.selected(), 3) << "the first picture";
    EXPECT_EQ(names(model.files()), (std::vector<fs::path>{"A.jpg", "b.jpg"}));

    // Taking a folder enters it; its first picture is selected, and the way up leads back.
    model.select(1);
    // False here means that no picture was taken, although the folder was entered; the outcome
    // therefore stays open.
    EXPECT_FALSE(model.choose());
    EXPECT_EQ(model.outcome(), FilePickerModel::Outcome::Open);
    EXPECT_EQ(model.folder(), top / "Art");
    EXPECT_EQ(shown(model), (std::vector<std::string>{"up", "old/", "x.jpeg"}));
    EXPECT_EQ(model.selected(), 2);
    EXPECT_TRUE(model.up());
    EXPECT_EQ(model.folder(), top);
    model.select(1);
    // The first call enters Art, where x.jpeg is selected at once, so the second call takes that
    // picture.
    model.choose();
    EXPECT_TRUE(model.choose());
    EXPECT_EQ(model.chosen(), top / "Art" / "x.jpeg");

    // The root has no way up; a folder of folders starts with nothing selected until a move.
    FilePickerModel atRoot(fs::path("/"), {FileFilter::images()}, 3, 2);
    // An assertion, because the next line reads the first entry, which an empty list would not
    // have.
    ASSERT_FALSE(atRoot.entries().empty());
    EXPECT_NE(atRoot.entries().front().kind, FilePickerModel::Entry::Kind::Parent);
    // This folder holds no files or subfolders, so its only entry is the way up. Nothing is
    // selected at first, and the first move lands on that entry at index 0.
    FilePickerModel folders(top / "Art" / "old", {FileFilter::images()}, 3, 2);
    EXPECT_EQ(folders.selected(), -1);
    folders.move(Move::Right);
    EXPECT_EQ(folders.selected(), 0);
}

TEST(FilePickerModelTest, AFolderThatIsGoneSaysSoAndTheListingStays) {
    Folder root;
    const fs::path top = fs::canonical(root.path());
    fs::create_directory(top / "locked");
    fs::create_directory(top / "gone");
    FilePickerModel model(top, {FileFilter::images()}, 3, 2);
    // Removed after the model has read its listing, so the entry is still there but leads nowhere.
    fs::remove(top / "gone");
    model.select(1);  // gone/
    // The folder is checked when it is taken. A failure keeps the current folder and leaves a text
    // in problem() that names the entry.
    EXPECT_FALSE(model.choose());
    EXPECT_EQ(model.folder(), top) << "the listing stays";
    EXPECT_EQ(model.problem(), "“gone” cannot be opened");
}

TEST(FilePickerModelTest, AFolderThatCannotBeReadShowsOnlyTheWayUp) {
    Folder root;
    const fs::path top = fs::canonical(root.path());
    fs::create_directory(top / "gone");
    fs::create_directory(top / "locked");
    root.write("locked/inside.jpg", {1});
    FilePickerModel model(top, {FileFilter::images()}, 3, 2);
    // The permissions are taken away after the model is built, so the folder is already in the
    // listing.
    fs::permissions(top / "locked", fs::perms::none);
    // A user such as root can read the folder whatever its permission bits say, and then the test
    // would prove nothing. The bits are restored before the skip, which leaves the function at
    // once.
    if (::access((top / "locked").c_str(), R_OK) == 0) {
        fs::permissions(top / "locked", fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not hold for this user";
    }
    model.select(2);  // locked/
    model.choose();
    EXPECT_EQ(model.folder(), top / "locked");
    // Unlike a folder that is gone, one that exists but cannot be read is entered. It is marked as
    // not readable, has no problem text and offers only the way up.
    EXPECT_FALSE(model.readable());
    EXPECT_EQ(shown(model), (std::vector<std::string>{"up"}));
    EXPECT_TRUE(model.problem().empty());
    // Without its permissions back, the folder could not be emptied by the destructor of root.
    fs::permissions(top / "locked", fs::perms::owner_all);
}

TEST(FilePickerModelTest, ALinkThatLoopsLeadsBackInsteadOfDeeper) {
    Folder root;
    const fs::path top = fs::canonical(root.path());
    fs::create_directory(top / "album");
    root.write("album/a.jpg", {1});
    // The target is relative to the folder that holds the link, so "back" inside album leads to
    // the top folder.
    fs::create_directory_symlink("..", top / "album" / "back");
    // This link points to itself and can never be resolved, so it must not be listed.
    fs::create_symlink("knot", top / "knot");
    FilePickerModel model(top / "album", {FileFilter::images()}, 3, 2);
    EXPECT_EQ(shown(model), (std::vector<std::string>{"up", "back/", "a.jpg"}));
    // The three rounds go from album to the top, into album again, and back to the top. Resolving
    // each folder as it is entered keeps the path from growing with every turn.
    for (int round = 0; round < 3; ++round) {
        model.select(1);  // back/, from the album; album/, from the top
        model.choose();
    }
    EXPECT_EQ(model.folder(), top) << "never top/album/back/album/back";
    EXPECT_EQ(shown(model), (std::vector<std::string>{"up", "album/"}))
        << "a link to itself is no folder";
}

TEST(FilePickerModelTest, APictureReachedThroughALinkIsTakenAsItsFile) {
    Folder root;
    const fs::path top = fs::canonical(root.path());
    fs::create_directory(top / "shelf");
    root.write("shelf/real.jpg", {1, 2});
    fs::create_symlink(top / "shelf" / "real.jpg", top / "linked.jpg");
    root.write("vanishing.jpg", {1});
    FilePickerModel model(top, {FileFilter::images()}, 3, 2);
    EXPECT_EQ(shown(model),
              (std::vector<std::string>{"up", "shelf/", "linked.jpg", "vanishing.jpg"}));
    // The file goes after the listing was read, so choosing it must fail with a reason and leave
    // the picker open.
    fs::remove(top / "vanishing.jpg");
    model.select(3);
    EXPECT_FALSE(model.choose());
    EXPECT_EQ(model.problem(), "“vanishing.jpg” leads to no file");
    EXPECT_EQ(model.outcome(), FilePickerModel::Outcome::Open);
    model.select(2);
    EXPECT_TRUE(model.choose());
    // The result is the target of the link, not linked.jpg itself. The successful choice also
    // clears the problem left by the attempt before it.
    EXPECT_EQ(model.chosen(), top / "shelf" / "real.jpg");
    EXPECT_TRUE(model.problem().empty());
}

// A raw file name, given as bytes that need not be valid text, and the form in which it must be
// shown.
struct NameCase {
    const char* name;
    const char* text;
    const char* shown;
};

class VisibleNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VisibleNameTest, WritesOutWhatCouldReorderOrHideTheName) {
    EXPECT_EQ(FilePickerModel::visibleName(GetParam().text), GetParam().shown);
}

// Direction marks and control characters are written as their code point, and bytes that are not
// valid UTF-8 one by one in hexadecimal. C0 AF is refused because it spells a slash in two bytes
// where one is enough, and E2 80 because its third byte is missing. Ordinary letters stay as they
// are, including Hebrew, which runs from right to left.
INSTANTIATE_TEST_SUITE_P(
    Names, VisibleNameTest,
    ::testing::Values(
        NameCase{"RightToLeftOverride", "h-\u202eevil.gpj.jpg", "h-[U+202E]evil.gpj.jpg"},
        NameCase{"IsolatesAndMarks", "a\u2067b\u2069\u200f.jpg", "a[U+2067]b[U+2069][U+200F].jpg"},
        NameCase{"ArabicLetterMark", "x\u061c.jpg", "x[U+061C].jpg"},
        NameCase{"ControlCharacters", "new\nline\t.jpg", "new[U+000A]line[U+0009].jpg"},
        NameCase{"LettersOfAnyScriptStay", "café ÅŞ 东京 שלום.jpg", "café ÅŞ 东京 שלום.jpg"},
        NameCase{"BytesThatAreNoText", "\xff\xfe.jpg", "[0xFF][0xFE].jpg"},
        NameCase{"AnOverlongFormIsNoText", "\xc0\xaf.jpg", "[0xC0][0xAF].jpg"},
        NameCase{"AHiddenCharacterCutShort", "a\xe2\x80.jpg", "a[0xE2][0x80].jpg"}),
    testsupport::CaseName{});

// The drawn picker on a headless stage, answering a desktop camera.
class FilePickerDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop is one instance for the whole process, so work left by an earlier test is
        // dropped first.
        FrameLoop::instance().reset();
        host.stage().addEventListener(PointerEvent::DOWN, [this](Event&) { ++treePresses; });
        for (const char* type : {PhotoSource::SELECT, PhotoSource::CANCEL, PhotoSource::FAILURE})
            camera->addEventListener(type, [this](Event& event) {
                auto& photo = static_cast<PhotoEvent&>(event);
                heard.push_back(photo.type());
                // Only an event with pixels sets the width, so a later cancel leaves the last
                // value in place.
                if (photo.pixels) pictureWidth = photo.pixels->width();
            });
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    void pressKey(int code) {
        host.key(KeyEvent(KeyEvent::KEY_DOWN, code, KeyEvent::None));
        host.key(KeyEvent(KeyEvent::KEY_UP, code, KeyEvent::None));
    }
    // Presses and releases at the centre of the rectangle, so that both land on the same target.
    void click(const Rect& rect) {
        host.pointerDown(rect.x + rect.width / 2, rect.y + rect.height / 2);
        host.pointerUp(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    // Thumbnails are made on worker threads. This waits for them to finish, with a limit, and then
    // runs two frames so that the results can be taken up and drawn.
    void settle() {
        WorkerPool::pictures().waitIdle(10'000);
        host.step();
        host.step();
    }

    // The order of these members matters: the picker needs the host's stage, and the camera needs
    // both the folder's path and the picker's chooser. They are built from top to bottom and
    // destroyed in reverse.
    Folder folder;
    HeadlessHost host{640, 1136};
    FilePickerDesktop picker{host.stagePointer()};
    std::shared_ptr<DesktopPhotoSource> camera = std::make_shared<DesktopPhotoSource>(
        PhotoSource::Kind::Camera,
        DesktopPhotoSource::Settings{std::nullopt, folder.path(), picker.chooser()});
    std::vector<std::string> heard;
    int pictureWidth = 0;
    int treePresses = 0;
};

TEST_F(FilePickerDesktopTest, ArrowsAndEnterTakeAPictureEscapeCancels) {
    folder.write("harbour.jpg", pictureJpeg(0x7FB3D5));
    folder.write("dunes.jpg", pictureJpeg(0xF5CBA7));
    folder.write("readme.txt", {'h', 'i'});
    camera->launch();
    ASSERT_TRUE(picker.isOpen());
    EXPECT_EQ(names(picker.model()->files()), (std::vector<fs::path>{"dunes.jpg", "harbour.jpg"}));
    // The way up is entry 0 and dunes.jpg starts selected, so one step to the right selects
    // harbour.jpg.
    pressKey(KeyEvent::RIGHT);
    pressKey(KeyEvent::ENTER);
    EXPECT_FALSE(picker.isOpen());
    // The picker closes with the key itself, but the photo event is looked for only after a frame
    // has run.
    host.step();
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(pictureWidth, 320);

    camera->launch();
    pressKey(KeyEvent::ESCAPE);
    host.step();
    EXPECT_FALSE(picker.isOpen());
    // The list is never cleared, so the cancel is added after the earlier selection.
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT, PhotoSource::CANCEL}));
}

TEST_F(FilePickerDesktopTest, AClickSelectsAndASecondClickTakesNothingReachesTheTree) {
    folder.write("a.jpg", pictureJpeg(0x7FB3D5));
    folder.write("b.jpg", pictureJpeg(0xF5CBA7));
    camera->launch();
    const auto shape = picker.layout();
    // Entry 0 is the way up; a.jpg, the first picture, starts selected.
    EXPECT_EQ(picker.model()->selected(), 1);
    // The first number is the index of the entry, so this is b.jpg. One click only moves the
    // selection; the second one on the same tile takes the picture.
    click(shape.tile(2, 0));
    EXPECT_EQ(picker.model()->selected(), 2);
    EXPECT_TRUE(picker.isOpen());
    click(shape.tile(2, 0));
    host.step();
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT}));
    // Neither click may reach the stage listener while the picker is open.
    EXPECT_EQ(treePresses, 0);

    camera->launch();
    click(picker.layout().cancel);
    host.step();
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT, PhotoSource::CANCEL}));
}

TEST_F(FilePickerDesktopTest, AnEmptyFolderOnlyCancels) {
    camera->launch();
    ASSERT_TRUE(picker.isOpen());
    // The only entry is the way up and it is not selected, so neither Enter nor the open button
    // has anything to take.
    pressKey(KeyEvent::ENTER);
    click(picker.layout().open);
    EXPECT_TRUE(picker.isOpen());
    pressKey(KeyEvent::ESCAPE);
    host.step();
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::CANCEL}));
}

TEST_F(FilePickerDesktopTest, ThumbnailsArriveFromTheWorkersAndABrokenFileShowsNone) {
    const std::uint32_t skies[] = {0x7FB3D5, 0xF5CBA7, 0xA9DFBF, 0xD7BDE2, 0xF9E79F};
    const char* files[] = {"bay.jpg", "canyon at dusk.jpg", "fields.jpg", "lavender.jpg",
                           "wheat.jpeg"};
    for (int i = 0; i < 5; ++i)
        folder.write(files[i], pictureJpeg(skies[i]));
    // The name passes the filter but the three bytes hold no picture, so the entry is listed
    // without a thumbnail.
    folder.write("broken.jpg", {0xFF, 0xD8, 0x00});
    camera->launch();
    // The entries are the way up, bay, broken, canyon at dusk, fields, lavender and wheat,
    // numbered 0 to 6. Two steps from bay select the canyon at 3.
    pressKey(KeyEvent::RIGHT);
    pressKey(KeyEvent::RIGHT);
    settle();
    // Entry 0 is the way up, which has no thumbnail.
    EXPECT_FALSE(picker.thumbnailShown(0));
    EXPECT_TRUE(picker.thumbnailShown(1));
    EXPECT_FALSE(picker.thumbnailShown(2));  // broken.jpg
    EXPECT_TRUE(picker.thumbnailShown(6));
    // The press on lavender is held while the picture is saved, so the snapshot shows that state;
    // the release comes far from the tile. The image is only written, not compared with another.
    host.pointerDown(picker.layout().tile(5, 0).x + 10, picker.layout().tile(5, 0).y + 10);
    ASSERT_TRUE(host.snapshot(std::string(EASELRY_BINARY_DIR) + "/file-picker.png"));
    host.pointerUp(0, 0);
}

TEST_F(FilePickerDesktopTest, WalksIntoASubFolderAndTakesAPictureThroughALink) {
    fs::create_directory(folder.path() / "harbour");
    folder.write("harbour/boats.jpg", pictureJpeg(0x7FB3D5));
    // A link to a picture in the same folder, so both names are listed and lead to one file.
    fs::create_symlink(folder.path() / "harbour" / "boats.jpg",
                       folder.path() / "harbour" / "linked.jpg");
    camera->launch();
    ASSERT_TRUE(picker.isOpen());
    EXPECT_EQ(picker.model()->selected(), -1) << "no picture here";
    // The folder's tile: a click selects it, a second one enters it.
    click(picker.layout().tile(1, 0));
    // The folder has no pictures, so nothing was selected before the first click, which selected
    // entry 1, the subfolder. This second click enters it and the picker stays open.
    click(picker.layout().tile(1, 0));
    ASSERT_TRUE(picker.isOpen());
    EXPECT_EQ(picker.model()->folder(), fs::canonical(folder.path() / "harbour"));
    EXPECT_EQ(names(picker.model()->files()), (std::vector<fs::path>{"boats.jpg", "linked.jpg"}));
    settle();
    // Entry 2 is the link, so its thumbnail shows that pictures behind links are decoded too.
    EXPECT_TRUE(picker.thumbnailShown(2));
    click(picker.layout().tile(2, 0));
    // The open button takes the selected entry, just as a second click on its tile would.
    click(picker.layout().open);
    host.step();
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(heard, (std::vector<std::string>{PhotoSource::SELECT}));
    EXPECT_EQ(pictureWidth, 320);

    // Backspace goes up a folder.
    camera->launch();
    // The new launch starts in the camera's own folder again, with nothing selected. The first
    // step lands on the way up and the second on the subfolder.
    pressKey(KeyEvent::RIGHT);
    pressKey(KeyEvent::RIGHT);
    pressKey(KeyEvent::ENTER);
    ASSERT_EQ(picker.model()->folder(), fs::canonical(folder.path() / "harbour"));
    pressKey(KeyEvent::BACKSPACE);
    EXPECT_EQ(picker.model()->folder(), fs::canonical(folder.path()));
}

TEST_F(FilePickerDesktopTest, APictureThatCannotBeOpenedKeepsThePickerOpenWithTheReason) {
    // The escape takes exactly four hexadecimal digits, so the file name is the direction override
    // followed by "gpj.jpg".
    folder.write("\u202egpj.jpg", pictureJpeg(0x7FB3D5));
    camera->launch();
    const fs::path name = picker.model()->files().front();
    // The picker has already listed the file and selected it, so Enter meets an entry whose file
    // is gone.
    fs::remove(name);
    pressKey(KeyEvent::ENTER);
    host.step();
    EXPECT_TRUE(picker.isOpen());
    // A refused picture is neither a failure nor a cancel for the camera: no event is sent, and
    // the user can still pick another.
    EXPECT_TRUE(heard.empty());
    // The reason shows the name with its hidden character written out, so the message itself
    // cannot be reordered by it.
    EXPECT_EQ(picker.model()->problem(), "“[U+202E]gpj.jpg” leads to no file");
    ASSERT_TRUE(host.snapshot(std::string(EASELRY_BINARY_DIR) + "/file-picker-problem.png"));
}

}  // namespace
