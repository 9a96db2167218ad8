/*
 * Plays a photo search against three scripted answers and compares the frame each one leaves with
 * a stored picture. A table row carries the answer, the bubble state it must lead to and the
 * picture's file name, which serves both for the frame written to the build folder and for its
 * reference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/main/PhotoFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

// The bubbles a photo run ends in, drawn over the gallery home as the user sees them.

namespace {

using namespace phototest;
using platform::FakeHttpResponse;
using platform::HttpMethod;

struct SnapshotCase {
    const char* name;
    FakeHttpResponse answer;
    const char* bubble;
    const char* file;
};

class PhotoSnapshot : public PhotoHooks, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(PhotoSnapshot, TheBubbleOverTheGalleryHome) {
    const SnapshotCase& row = GetParam();
    transport.on(HttpMethod::Post, kSearchUrl, row.answer);
    takePhoto();
    ASSERT_EQ(bubbleState(), row.bubble);
    // The state is checked before this, so a wrong outcome is told apart from a wrong drawing. The
    // clock then moves on 600 ms before the frame is taken.
    host.advance(600);
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    // A fresh build tree may lack the folder; where it exists the call changes nothing.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(host.snapshot((folder / row.file).string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(),
        std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + row.file));
    // The back darkens the white page around the white card.
    EXPECT_EQ(host.frame().pixel(90, 380) & 0xFFFFFF, 0xFFFFFFu);
    // 0x7F is 127 of 255, so white at about half brightness. The mask drops the top byte and
    // leaves the three colour channels to compare.
    EXPECT_EQ(host.frame().pixel(20, 1100) & 0xFFFFFF, 0x7F7F7Fu);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhotoSnapshot,
    ::testing::Values(SnapshotCase{"found", FakeHttpResponse::answer(200, kFound), "found",
                                   "bubble-found.png"},
                      SnapshotCase{"not found", FakeHttpResponse::answer(200, R"({"results":[]})"),
                                   "not-found", "bubble-not-found.png"},
                      SnapshotCase{"server error", FakeHttpResponse::answer(500, "down"),
                                   "serverError", "bubble-server-error.png"}),
    testsupport::CaseName());

}  // namespace
