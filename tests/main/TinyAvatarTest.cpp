/*
 * Builds a TinyAvatar from the toolkit's design and checks its places, its picture handling and
 * its cleared state; a further test does the same for the title of an ImageTitle tile. The fixture
 * puts a new avatar on the headless stage for each test. Downloads and fades run on the virtual
 * clock, so a test calls settle() before it looks at their outcome.
 */
#include "main/lx/TinyAvatar.h"

#include <gtest/gtest.h>

#include "main/lx/ImageTitle.h"
#include "tests/main/ToolkitTestSupport.h"

using toolkittest::banded;
using toolkittest::Bands;
using toolkittest::ToolkitFixture;

namespace {

class TinyAvatarTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        avatar = platform::DesignLibrary::instance().build<TinyAvatar>("TinyAvatar");
        ASSERT_TRUE(avatar);
        host->stage().addChild(avatar);
    }
    void TearDown() override {
        // The avatar is let go before the base fixture destroys the host whose stage it was added
        // to.
        avatar.reset();
        ToolkitFixture::TearDown();
    }
    std::shared_ptr<TinyAvatar> avatar;
};

TEST_F(TinyAvatarTest, StandsOnOneOfThreePlaces) {
    struct Case {
        const char* name;
        double x, y;
    };
    // The last two rows cover the fallback: an unknown name ("middle") and an empty one both give
    // the left place, 24, 57.
    for (Case c : {Case{"left", 24, 57}, Case{"right", 566, 57}, Case{"center", 295, 57},
                   Case{"middle", 24, 57}, Case{"", 24, 57}}) {
        avatar->setPosition(c.name);
        EXPECT_DOUBLE_EQ(avatar->x(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(avatar->y(), c.y) << c.name;
    }
}

TEST_F(TinyAvatarTest, AnExistingBitmapReplacesThePictureShown) {
    platform::Bitmap first(banded(80, 80, 1, Bands::Vertical));
    platform::Bitmap second(banded(120, 60, 2, Bands::Vertical));
    avatar->addExistingBitmap(first, Image::Sizing::Cover);
    // Taken before the second call, because imageBitmap() then gives the new picture and the
    // earlier copy could no longer be asked whether it was freed.
    auto firstShown = avatar->imageBitmap()->pixelData();
    avatar->addExistingBitmap(second, Image::Sizing::Cover);
    settle();

    EXPECT_EQ(avatar->img_mc->numChildren(), 1u);
    EXPECT_TRUE(firstShown->isEmpty()) << "the earlier copy is freed";
    // The source is 120 wide, so a width of 50 shows that the avatar holds a picture cut to its
    // own size.
    EXPECT_EQ(avatar->imageBitmap()->pixelData()->width(), 50);
    EXPECT_NE(avatar->imageBitmap()->pixelData(), second.pixelData()) << "the tile keeps a copy";
    EXPECT_FALSE(avatar->label_mc->visible());
    EXPECT_DOUBLE_EQ(avatar->bg_mc->alpha(), 1) << "the placeholder stays behind the picture";

    avatar->clear();
    EXPECT_TRUE(avatar->label_mc->visible());
    EXPECT_FALSE(avatar->imageBitmap());
}

TEST_F(TinyAvatarTest, TheTitledTileShowsItsTitleOnceThePictureIsIn) {
    auto tile = platform::DesignLibrary::instance().build<ImageTitle>("ImageTitle");
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->title_txt->visible());
    EXPECT_FALSE(tile->tbg_mc->visible());
    // The no-picture mark and the spinner exclude each other here; setting a title afterwards
    // takes the mark away again.
    tile->setNoImage(true);
    EXPECT_TRUE(tile->noImage_mc->visible());
    EXPECT_FALSE(tile->spin_mc->visible());

    tile->setTitle("An exhibition whose title is far too long for one line of the tile");
    EXPECT_FALSE(tile->noImage_mc->visible());
    EXPECT_TRUE(tile->tbg_mc->visible());
    // The title is already cut when it is set, before a picture has been asked for.
    EXPECT_NE(tile->title_txt->text().find("..."), std::string::npos);

    // The answer is registered before init() asks for the picture, so the fake transport has it
    // ready.
    serve("http://pictures.test/t.png", toolkittest::png(*banded(300, 200, 1, Bands::Vertical)));
    tile->init("http://pictures.test/t.png", Image::Sizing::Cover);
    settle();
    EXPECT_TRUE(tile->title_txt->visible());
}

}  // namespace
