#include <gtest/gtest.h>

#include "main/lx/IndexLX.h"
#include "main/lx/TourRequest.h"
#include "tests/main/TourPagesFixture.h"

namespace {

using tourpages::TourPages;

TEST_F(TourPages, TheFormStartsWithItsDefaultsAndTheThanksHidden) {
    auto form = page<TourRequest>("TourRequest");
    ASSERT_TRUE(form->win_mc);
    EXPECT_FALSE(form->win_mc->visible());
    EXPECT_EQ(form->shownText(0), "CONTACT NAME");
    EXPECT_FALSE(form->requestEnabled());
}

}  // namespace

namespace {

TEST_F(TourPages, DebugControllerForm) {
    prepareController();
    controller().goTourRequest(3, "Old town");
    settle();
    auto form = controller().tourRequestPage();
    ASSERT_TRUE(form->win_mc);
    EXPECT_FALSE(form->win_mc->visible());
}

}  // namespace
