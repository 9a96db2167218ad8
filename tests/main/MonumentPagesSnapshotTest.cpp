/*
 * Draws the information page, two monument lists and the photo list through a headless host and
 * compares each picture with a stored reference. A test fills a page with fixed records whose
 * photos are generated and served by the fixture, runs the host for some milliseconds, then calls
 * the shared comparison step. Fixed texts and colours keep the pictures repeatable, so a change to
 * them calls for new references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/Credits.h"
#include "main/Gallery.h"
#include "main/Info.h"
#include "tests/main/MonumentPagesFixture.h"
#include "tests/support/ImageCompare.h"

// The monument pages as the user sees them, with generated photos.

namespace {

using monumenttest::info;
using monumenttest::scene;

class MonumentPagesLook : public monumenttest::MonumentPagesFixture {
protected:
    // The snapshot is written before the comparison, so a mismatch still leaves a picture to look
    // at. The comparison itself reads the host's frame, not that file.
    void compare(const std::string& name) {
        ASSERT_TRUE(host->snapshot((outputFolder() / name).string()));
        EXPECT_TRUE(testsupport::matchesReferencePng(host->frame().surface(), reference(name)));
    }
};

TEST_F(MonumentPagesLook, TheInformationPageWithItsPicture) {
    auto infoPage = page<Info>("Info");
    ASSERT_TRUE(infoPage);
    auto record = std::make_shared<MonumentRecord>();
    record->id = platform::JsonValue(1);
    record->info = info("Pantheon", "Rome", "Piazza della Rotonda", "Photo: Ada Lens, 2019");
    record->info.info =
        "A former Roman temple and, since 609, a church. Its <b>dome</b> is still the largest "
        "unreinforced concrete dome in the world, with an open oculus at its top that lets in "
        "the light and the rain.";
    infoPage->setInfo(record, nullptr, serve("pantheon.png", *scene(640, 420, 0xFF5B8DC9)));
    ms(200);
    compare("monument-info.png");
}

// Six monuments with their photo credits and generated photos of different skies.
class MonumentListsLook : public MonumentPagesLook {
protected:
    // The three arrays run in parallel, so entry 2 gives Charles Bridge, Prague and the third sky,
    // under id 3. The prefix keeps the served names of different tests apart: "credit" gives
    // credit0 to credit5.
    std::vector<std::shared_ptr<ShownRecord>> sixMonuments(const std::string& prefix) {
        const char* names[] = {"Colosseum", "Eiffel Tower",     "Charles Bridge",
                               "Alhambra",  "Brandenburg Gate", "Acropolis"};
        const char* places[] = {"Rome", "Paris", "Prague", "Granada", "Berlin", "Athens"};
        const std::uint32_t skies[] = {0xFF4A7FB5, 0xFFD98C5F, 0xFF6A9A8B,
                                       0xFF8B6AA5, 0xFF4F6D8F, 0xFFC9A25B};
        std::vector<std::shared_ptr<ShownRecord>> records;
        for (int at = 0; at < 6; ++at) {
            auto record = std::make_shared<MonumentRecord>();
            record->id = platform::JsonValue(at + 1);
            const std::string url = serve(prefix + std::to_string(at), *scene(640, 360, skies[at]));
            record->info = info(names[at], places[at], "", "Photo by Ada Lens", url);
            records.push_back(record);
        }
        return records;
    }
};

TEST_F(MonumentListsLook, TheCreditsListWithTwoMonumentsFound) {
    auto credits = page<Credits>("Credits");
    ASSERT_TRUE(credits);
    credits->initCredits(sixMonuments("credit"));
    credits->findPin(1);
    credits->findPin(3);
    // One picture after another.
    ms(600);
    compare("monument-credits-list.png");
}

TEST_F(MonumentListsLook, TheCityListWithItsFoundSigns) {
    auto credits = page<Credits>("Credits");
    ASSERT_TRUE(credits);
    credits->pointClass("cityPoint");
    // The flags follow the order of the records: the first, third and sixth are true, which marks
    // the Colosseum, Charles Bridge and the Acropolis.
    credits->initCredits(sixMonuments("city"),
                         std::vector<bool>{true, false, true, false, false, true}, true);
    ms(200);
    compare("monument-city-list.png");
}

TEST_F(MonumentPagesLook, ThePhotoListWithThreeRows) {
    auto gallery = page<Gallery>("Gallery");
    ASSERT_TRUE(gallery);
    // The rows differ on purpose: one with an address, one with a very long name, and one whose
    // address is passed as an empty text.
    const MonumentInfo monuments[] = {
        info("Pantheon", "Rome", "Piazza della Rotonda"),
        info("Cathedral of Saint Mary of the Flower and its Bell Tower", "Florence"),
        info("Charles Bridge", "Prague", "")};
    const std::uint32_t skies[] = {0xFF5B8DC9, 0xFFD98C5F, 0xFF6A9A8B};
    for (int at = 0; at < 3; ++at) {
        auto record = std::make_shared<PhotoRecord>();
        record->id = platform::JsonValue(at + 1);
        record->info = monuments[at];
        record->imagePath = serve("photo" + std::to_string(at), *scene(640, 380, skies[at]));
        gallery->addPoint(record);
    }
    ms(300);
    // A wrong row count ends the test here, before a picture is compared that could not match.
    ASSERT_EQ(gallery->monuments.size(), 3u);
    compare("monument-photo-list.png");
}

}  // namespace
