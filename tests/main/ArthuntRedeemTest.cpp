// The prize claim form: its rules by table, and the form itself, typed into and drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/lx/ArthuntRedeem.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/TextInputHeadless.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

// One text typed into one row. Row 0 is the name, row 1 the mail address and row 2 the phone
// number.
struct RuleCase {
    const char* name;
    std::size_t row;
    const char* text;
    bool valid;
};

class PrizeFormRule : public testing::TestWithParam<RuleCase> {};

// The rule is a static function of row and text, so it is tested without building a form;
// PrizeForm below checks that the form obeys it.
TEST_P(PrizeFormRule, DecidesWhetherTheRowIsValid) {
    EXPECT_EQ(ArthuntRedeem::rowValid(GetParam().row, GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Prize, PrizeFormRule,
    testing::Values(RuleCase{"a_name", 0, "Ann Lee", true},
                    RuleCase{"a_name_of_spaces_only", 0, "   ", false},
                    RuleCase{"the_name_placeholder", 0, "FULL NAME", false},
                    RuleCase{"the_name_placeholder_in_small_letters", 0, "full name", false},
                    RuleCase{"a_mail_of_seven_characters", 1, "a@b.com", false},
                    RuleCase{"the_same_shape_with_eight", 1, "an@b.com", true},
                    RuleCase{"a_mail_ending_with_a_full_stop", 1, "ann@example.", false},
                    RuleCase{"the_only_full_stop_before_the_at_sign", 1, "ann.lee@example", false},
                    RuleCase{"spaces_inside_are_ignored", 1, "an n@b.c om", true},
                    RuleCase{"the_mail_placeholder", 1, "e-mail", false},
                    RuleCase{"a_phone", 2, "+44 20 7946", true},
                    RuleCase{"the_phone_placeholder", 2, "Phone Number", false}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

void PrintTo(const RuleCase& test, std::ostream* out) {
    *out << test.name;
}

// Shows the form on the stage of the demo fixture and lets its opening run for 400 ms, so that
// clicks meet the rows in their final places.
class PrizeForm : public detaildemo::DetailDemo {
protected:
    void SetUp() override {
        DetailDemo::SetUp();
        form = platform::DesignLibrary::instance().build<ArthuntRedeem>("ArthuntRedeem");
        ASSERT_TRUE(form);
        host.stage().addChild(form);
        form->init(640, 1136, 1136, 1);
        form->showMe();
        host.advance(400);
    }
    // GoogleTest runs this even when SetUp stopped early, hence the null checks. The form leaves
    // the stage and is released before the base fixture takes down what it stands on.
    void TearDown() override {
        if (form && form->parent()) form->parent()->removeChild(*form);
        form.reset();
        DetailDemo::TearDown();
    }
    // Enters text the way a user does: a click in the middle of the row opens the native field,
    // the text goes in, and losing the focus hands it back to the drawn row. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void typeInto(std::size_t row, const std::string& text) {
        NativeText* input = form->nativeInput(row);
        ASSERT_TRUE(input);
        const platform::Rect box = input->parent()->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
        host.advance(16);
        // The cast works because tests run with the headless text input; with any other kind of
        // field the reference cast would throw.
        auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(input->field());
        ASSERT_TRUE(keyboard.visible()) << "row " << row << " opened";
        keyboard.type(text);
        keyboard.blur();
        host.advance(16);
    }
    std::shared_ptr<ArthuntRedeem> form;
};

// Goes through the life of the button: dimmed to 0.7 and disabled at first, still disabled with
// two valid rows, full and enabled with the third, and disabled again once a row is emptied.
TEST_F(PrizeForm, StartsGreyAndDisabledAndTakesTapsOnlyWhenAllThreeRowsAreValid) {
    for (std::size_t row = 0; row < ArthuntRedeem::ROWS; ++row) {
        EXPECT_EQ(form->shownText(row), ArthuntRedeem::INPUT_DEF_OPTIONS()[row].placeholder);
        EXPECT_EQ(form->shownColor(row), ArthuntRedeem::EMPTY_COLOR);
    }
    EXPECT_FALSE(form->submitEnabled());
    EXPECT_DOUBLE_EQ(form->btn_btn->alpha(), 0.7);
    typeInto(0, "Ann Lee");
    typeInto(1, "ann@example.org");
    EXPECT_FALSE(form->submitEnabled()) << "no phone yet";
    typeInto(2, "+44 20 7946 0000");
    EXPECT_TRUE(form->submitEnabled());
    EXPECT_DOUBLE_EQ(form->btn_btn->alpha(), 1);
    EXPECT_EQ(form->shownText(1), "ann@example.org");
    EXPECT_EQ(form->shownColor(1), ArthuntRedeem::FILLED_COLOR);
    // Compared at this point because all three rows are filled and no native field is open over
    // the drawing.
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/prize-form.png"));

    // An emptied row goes back to its placeholder and disables the button again.
    NativeText* name = form->nativeInput(0);
    const platform::Rect box = name->parent()->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
    auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(name->field());
    // Sets the whole content, since typing could not clear what is already there. The row and the
    // button must have changed as soon as the focus is lost, without another frame.
    keyboard.setText("");
    keyboard.blur();
    EXPECT_EQ(form->shownText(0), "FULL NAME");
    EXPECT_FALSE(form->submitEnabled());
}

// The form is hidden with the field still open and no blur sent by the test. Hiding has to close
// the field and keep the text, even though "ann@" is not yet a valid address.
TEST_F(PrizeForm, HiddenWhileARowIsEditedItClosesTheNativeFieldThatFloatsAboveEveryPage) {
    NativeText* mail = form->nativeInput(1);
    ASSERT_TRUE(mail);
    const platform::Rect box = mail->parent()->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
    host.advance(16);
    auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(mail->field());
    ASSERT_TRUE(keyboard.visible());
    keyboard.type("ann@");
    form->hideMe();
    EXPECT_FALSE(keyboard.visible());
    EXPECT_FALSE(mail->visible());
    EXPECT_EQ(form->shownText(1), "ann@") << "the drawn row shows what was typed";
}

// The point (10, 3) lies close to the corner of the stage, outside the form's panel. The counter
// makes sure that the close is reported once and not twice.
TEST_F(PrizeForm, ATapOnTheDimLayerClosesTheFormAndReportsIt) {
    int closes = 0;
    form->addEventListener(BMEvent::WIN_CLOSE, [&](platform::Event&) { ++closes; });
    host.click(10, 3);
    host.advance(50);
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(closes, 1);
}

}  // namespace
