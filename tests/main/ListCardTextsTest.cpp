// What a card shows by its list's type: its texts, the texts that wait for the picture, and the
// band of a portrait picture that each alignment keeps.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "main/lx/ListPoint.h"
#include "main/lx/ObjectsList.h"
#include "platform/display/Bitmap.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/text/Utf8.h"
#include "tests/main/ListTableFixture.h"

namespace {

using listtable::ListTable;
using platform::FakeHttpResponse;

// Stands both in the list's element and in the transport's table, so the card's request finds the
// prepared picture.
constexpr const char* kPicture = "http://s/img/card.png";

// Held back past the list's answer, so that what waits for the picture can be seen waiting.
FakeHttpResponse picture(int status, std::string body) {
    FakeHttpResponse response = FakeHttpResponse::answer(status, std::move(body));
    response.delayMs = 500;
    return response;
}

// A portrait picture in three bands from top to bottom: red, green, blue.
std::string bandedPng() {
    // Starts all red, so only rows 200 to 599 need painting: green up to 399, blue from 400.
    // Colours are written alpha first.
    auto pixels = platform::PixelData::create(100, 600, platform::Transparency::Opaque, 0xFFFF0000);
    for (int y = 200; y < 600; ++y)
        for (int x = 0; x < 100; ++x)
            pixels->setPixel(x, y, y < 400 ? 0xFF00FF00 : 0xFF0000FF);
    const auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

class CardTexts : public ListTable {
protected:
    // One card of that type from a page of one element, its picture answered (or not).
    std::shared_ptr<ListPoint> card(const std::string& type, const std::string& element,
                                    const std::string& align = ObjectsList::TOP_ALIGN) {
        // The list's answer is registered before the build, which may ask for it straight away.
        transport.on("http://s/list/", FakeHttpResponse::answer(200, page(element)));
        list = make<ObjectsList>("ObjectsList");
        list->build(section("<s><src>http://s/list/</src></s>"), type, align);
        answer();
        EXPECT_EQ(list->cards().size(), 1u);
        // This method returns a value, so it can't use a fatal assertion; an empty list gives
        // null, and the callers assert on that.
        return list->cards().empty() ? nullptr : list->cards().front();
    }
    // Frames until the card took its picture (the cache waits for its pool on this clock).
    void pictureArrives(const ListPoint& shown) {
        // At most 100 frames of 16 ms, or 1600 ms, which leaves ample room for the picture's delay
        // of 500. A failed picture also sets loadFinished, so the wait ends for a 404 too.
        for (int frame = 0; frame < 100 && !shown.loadFinished; ++frame)
            host.advance(16);
        ASSERT_TRUE(shown.loadFinished);
    }
    static std::string text(const std::shared_ptr<platform::TextField>& field) {
        // A missing field gets a text of its own, so it can't pass where an empty text is
        // expected, as for my-exhibits without an opening date.
        return field ? field->text() : "<no field>";
    }
    static bool shown(const std::shared_ptr<platform::DisplayObject>& part) {
        // A part that the card doesn't have counts as not shown.
        return part && part->visible();
    }

    // Held by the fixture so that the list stays alive after card() returns and its card can go on
    // loading.
    std::shared_ptr<ObjectsList> list;
};

struct TextCase {
    const char* name;
    const char* type;
    // The element, without its picture.
    const char* element;
    // Titles are expected in capitals for every type, while addresses and descriptions keep their
    // case.
    const char* title;
    // Of the field the type writes besides the title: place_txt, address_txt or info_txt.
    const char* second;
    // my-exhibits only: time_txt.
    const char* time;
    // True for my-exhibits and my-galleries, whose texts wait for the picture; search and my-tour
    // show their title at once.
    bool hiddenUntilThePicture;
};

// Each element is the inside of a JSON object, without braces or a trailing comma, and
// neighbouring string pieces join into one. The rows fix the fallbacks: "-" for a missing or empty
// text, but "..." for an empty excerpt in search. A closing date without an opening date gives no
// time at all, and an opening date alone gives no dash. The \n in the tour's raw string is a JSON
// escape, so the card receives a real line break and shows a space.
const TextCase kTexts[] = {
    {"my-exhibits with gallery and dates", ObjectsList::MY_EXHIBITS,
     R"("title":"Quiet Rooms","gallery":{"title":"North Hall"},"opening_date":"2026-12-19",)"
     R"("closing_date":"2027-02-14")",
     "QUIET ROOMS", "SHOWING AT: NORTH HALL", "19 DEC, 2026 - 14 FEB, 2027", true},
    {"my-exhibits without a gallery title", ObjectsList::MY_EXHIBITS,
     R"("title":"Quiet Rooms","gallery":{"id":4},"opening_date":"2026-12-19")", "QUIET ROOMS",
     "SHOWING AT: -", "19 DEC, 2026", true},
    {"my-exhibits without an opening date", ObjectsList::MY_EXHIBITS,
     R"("title":"Quiet Rooms","gallery":{"title":"North Hall"},"closing_date":"2027-02-14")",
     "QUIET ROOMS", "SHOWING AT: NORTH HALL", "", true},
    {"my-galleries with an address", ObjectsList::MY_GALLERIES,
     R"("title":"North Hall","address":"12 Dock Road")", "NORTH HALL", "12 Dock Road", nullptr,
     true},
    {"my-galleries with an empty address", ObjectsList::MY_GALLERIES,
     R"("title":"North Hall","address":"")", "NORTH HALL", "-", nullptr, true},
    {"my-galleries without an address", ObjectsList::MY_GALLERIES, R"("title":"North Hall")",
     "NORTH HALL", "-", nullptr, true},
    {"search with an excerpt", ObjectsList::SEARCH,
     R"("title":"Harbour Faces","excerpt":"Portraits of the harbour.")", "HARBOUR FACES",
     "Portraits of the harbour.", nullptr, false},
    {"search with an empty info", ObjectsList::SEARCH, R"("title":"Harbour Faces","excerpt":"")",
     "HARBOUR FACES", "...", nullptr, false},
    {"my-tour with a description", ObjectsList::MY_TOUR,
     R"("title":"Dock Walk","description":"Four rooms\non the quay.")", "DOCK WALK",
     "Four rooms on the quay.", nullptr, false},
    {"my-tour without info", ObjectsList::MY_TOUR, R"("title":"Dock Walk")", "DOCK WALK", "-",
     nullptr, false},
};

// GoogleTest finds this by the argument's type; without it a failing row would be printed as raw
// bytes.
void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}

class CardTextRule : public CardTexts, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CardTextRule, WritesTheTextsOfItsTypeAndShowsThemWithThePicture) {
    const TextCase& c = GetParam();
    transport.on(kPicture, picture(200, bandedPng()));
    // Puts the picture ahead of the row's own fields, giving
    // {"id":1,"image":{"src":"..."},"title":...}.
    auto shownCard = card(
        c.type, std::string(R"({"id":1,"image":{"src":")") + kPicture + R"("},)" + c.element + "}");
    ASSERT_TRUE(shownCard);
    const std::string type = c.type;
    // The second text lives in a different field for each type; search and my-tour share info_txt.
    const auto second = type == ObjectsList::MY_EXHIBITS    ? shownCard->place_txt
                        : type == ObjectsList::MY_GALLERIES ? shownCard->address_txt
                                                            : shownCard->info_txt;
    // The texts are already written while the picture is held back; only their visibility waits.
    EXPECT_EQ(text(shownCard->title_txt), c.title);
    EXPECT_EQ(text(second), c.second);
    // Null means that the type has no time to check, whereas an empty string is a real
    // expectation.
    if (c.time) {
        EXPECT_EQ(text(shownCard->time_txt), c.time);
    }
    EXPECT_EQ(shown(shownCard->title_txt), !c.hiddenUntilThePicture);
    // For search and my-tour the second field's visibility before the picture is left open; after
    // the picture it is checked for all types.
    if (type != ObjectsList::SEARCH && type != ObjectsList::MY_TOUR) {
        EXPECT_EQ(shown(second), !c.hiddenUntilThePicture);
    }
    if (shownCard->icon0_mc) {
        EXPECT_EQ(shown(shownCard->icon0_mc), !c.hiddenUntilThePicture);
    }

    pictureArrives(*shownCard);
    EXPECT_TRUE(shown(shownCard->title_txt));
    EXPECT_TRUE(shown(second));
    if (shownCard->icon0_mc) {
        EXPECT_TRUE(shown(shownCard->icon0_mc));
    }
}

INSTANTIATE_TEST_SUITE_P(ObjectsList, CardTextRule, ::testing::ValuesIn(kTexts),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "my-tour without info" becomes my_tour_without_info. Two rows that
                             // differ only in punctuation would clash. The cast matters because
                             // isalnum is undefined for negative char values.
                             for (const char* at = info.param.name; *at; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

TEST_F(CardTexts, ASavedExhibitWhosePictureFailsShowsItsTextsOverABlankPicture) {
    transport.on(kPicture, picture(404, "gone"));
    // The image is a plain string here, not an object with a src as in the table above, so this
    // form is covered too.
    auto shownCard =
        card(ObjectsList::MY_EXHIBITS, std::string(R"({"id":1,"title":"Quiet Rooms","image":")") +
                                           kPicture + R"(","opening_date":"2026-12-19"})");
    ASSERT_TRUE(shownCard);
    pictureArrives(*shownCard);
    for (const auto& part : {shownCard->title_txt, shownCard->place_txt, shownCard->time_txt})
        EXPECT_TRUE(shown(part)) << text(part);
    EXPECT_TRUE(shown(shownCard->icon0_mc));
    EXPECT_TRUE(shown(shownCard->icon1_mc));
}

TEST_F(CardTexts, ATourOfAThousandCharactersShowsAtMostItsFirstThreeHundredWholeCharacters) {
    // 1,000 characters, every third one of two bytes, the 300th among them.
    std::string description;
    // Index 299 leaves remainder 2, so the 300th character is a two-byte one. The first 300
    // characters take 400 bytes, which tells a limit in characters from one in bytes.
    for (int i = 0; i < 1000; ++i)
        description += i % 3 == 2 ? "\xC3\xA9" : "a";
    auto shownCard = card(ObjectsList::MY_TOUR,
                          R"({"id":1,"title":"Dock Walk","description":")" + description + R"("})");
    ASSERT_TRUE(shownCard);
    std::string shownText = text(shownCard->info_txt);
    ASSERT_FALSE(shownText.empty());
    EXPECT_TRUE(platform::text::Utf8::isValid(shownText)) << "no character split";
    // The description has no dots, so three at the end can only have been added by the cut; they
    // are removed before counting.
    const bool cut = shownText.size() >= 3 && shownText.substr(shownText.size() - 3) == "...";
    if (cut) shownText.resize(shownText.size() - 3);
    // An upper limit, not an exact count, because the card may show less than 300 characters.
    EXPECT_LE(platform::text::Utf8::length(shownText), 300u);
    EXPECT_EQ(description.compare(0, shownText.size(), shownText), 0) << "the start of the text";
}

struct BandCase {
    const char* name;
    const char* align;
    std::uint32_t colour;
};

void PrintTo(const BandCase& row, std::ostream* out) {
    *out << row.name;
}

class CardBand : public CardTexts, public ::testing::WithParamInterface<BandCase> {};

TEST_P(CardBand, APortraitPictureShowsTheBandOfTheListsAlignment) {
    transport.on(kPicture, picture(200, bandedPng()));
    auto shownCard =
        card(ObjectsList::MY_EXHIBITS,
             std::string(R"({"id":1,"title":"Quiet Rooms","image":")") + kPicture + R"("})",
             GetParam().align);
    ASSERT_TRUE(shownCard);
    pictureArrives(*shownCard);
    // The picture must be the only child of img, so that the bitmap measured below is the one on
    // show.
    ASSERT_TRUE(shownCard->img && shownCard->img->numChildren() == 1);
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(shownCard->img->children().front());
    ASSERT_TRUE(picture && picture->pixelData());
    const platform::PixelData& pixels = *picture->pixelData();
    // The 100 x 600 picture ends as 600 x 300. Widened sixfold it would be 3600 high with bands of
    // 1200, so a window of 300 at the top, middle or bottom lies wholly within one band.
    EXPECT_EQ(pixels.width(), 600);
    EXPECT_EQ(pixels.height(), 300);
    // Away from the picture's own edges, which the smoothing blends.
    for (const int y : {20, 150, 280})
        EXPECT_EQ(pixels.getPixel(300, y) | 0xFF000000, GetParam().colour) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    ObjectsList, CardBand,
    ::testing::Values(BandCase{"top", ObjectsList::TOP_ALIGN, 0xFFFF0000},
                      BandCase{"middle", ObjectsList::MIDDLE_ALIGN, 0xFF00FF00},
                      BandCase{"bottom", ObjectsList::BOTTOM_ALIGN, 0xFF0000FF}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
