/*
 * Tweens the width or the height of a wrapped text field on a headless stage, moves the host's
 * clock to the middle and past the end, and checks the box, the scale, the line count and the side
 * that was not tweened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/display/TextField.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

struct SizeTweenCase {
    const char* name;
    TweenProperty property;
    double end;
    // Follows from a start size of 100: width (100 + 300) / 2 = 200, height (100 + 40) / 2 = 70.
    // It holds only for linear easing.
    double halfway;
};

void PrintTo(const SizeTweenCase& c, std::ostream* os) {
    *os << c.name;
}

class HostTextFieldTweenTest : public ::testing::TestWithParam<SizeTweenCase> {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        // Without wrapping, a wider box could not lower the line count that the width row checks.
        field->setWordWrap(true);
        field->setMultiline(true);
        text::TextFormat format;
        format.size = 20;
        field->setDefaultTextFormat(format);
        field->setText("one two three four five six seven eight nine ten");
        host.stage().addChild(field);
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    double box(TweenProperty property) const {
        return property == TweenProperty::Width ? field->boxWidth() : field->boxHeight();
    }

    HeadlessHost host{640, 480};
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
};

}  // namespace

// The tween sets the size through DisplayObject's setter: the field's box must follow, with the
// scale left alone, instead of the field being stretched.
TEST_P(HostTextFieldTweenTest, ATweenOfTheSizeResizesTheBox) {
    const SizeTweenCase& c = GetParam();
    const int linesBefore = field->numLines();
    const double otherBefore =
        box(c.property == TweenProperty::Width ? TweenProperty::Height : TweenProperty::Width);

    Tween::to(*field, 1, {{c.property, c.end}}, {0, Easing::linear});
    // 500 ms is half of the 1 second tween. The further 600 carry the clock to 1100, past the end,
    // so the exact comparison that follows checks the final value and not a point just short of
    // it.
    host.advance(500);
    EXPECT_NEAR(box(c.property), c.halfway, 1e-6);
    host.advance(600);
    EXPECT_EQ(box(c.property), c.end);
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_EQ(field->scaleY(), 1);
    EXPECT_EQ(
        box(c.property == TweenProperty::Width ? TweenProperty::Height : TweenProperty::Width),
        otherBefore);
    if (c.property == TweenProperty::Width) {
        EXPECT_LT(field->numLines(), linesBefore) << "a wider box wraps the text into fewer lines";
    } else {
        EXPECT_EQ(field->numLines(), linesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostTextFieldTweenTest,
                         ::testing::Values(SizeTweenCase{"width", TweenProperty::Width, 300, 200},
                                           SizeTweenCase{"height", TweenProperty::Height, 40, 70}),
                         testsupport::CaseName{});
