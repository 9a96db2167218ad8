/*
 * Taps a radio button on a headless stage and checks its state, its frame, its touch area and the
 * reports it sends. Each test calls init before expecting a response, since the button ignores
 * touches until then. Reports are collected as short strings, so a test can check both their
 * number and their sender.
 */
#include "ui/BMRadioButton.h"

#include <gtest/gtest.h>

#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "tests/ui/ToolkitDesignSupport.h"
#include "ui/BMEvent.h"

namespace {

class BMRadioButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop is one shared instance, so it is reset before the host is built and again
        // after the button and host are released. State from one test would otherwise reach the
        // next.
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(320, 480);
        button = uitoolkittest::toolkitLibrary().build<BMRadioButton>("BMRadioButton");
        ASSERT_TRUE(button);
        host->stage().addChild(button);
        button->setX(20);
        button->setY(20);
        button->addEventListener(BMRadioButton::RADIO_BUTTON_PRESSED, [this](platform::Event& e) {
            // The one report type of the app, with the button in its params.
            auto* report = dynamic_cast<BMEvent*>(&e);
            BMRadioButton* const* sender =
                report ? report->params.get<BMRadioButton*>("button") : nullptr;
            // The report must carry this very button; another sender or a missing one is logged as
            // a different text, which the comparison in the first test rejects.
            reports.push_back(sender && *sender == button.get() ? "pressed" : "pressed:?");
        });
    }
    void TearDown() override {
        button.reset();
        host.reset();
        platform::FrameLoop::instance().reset();
    }
    // Ten units inside the button's origin, which SetUp puts at (20, 20).
    void tap() { host->click(30, 30); }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<BMRadioButton> button;
    std::vector<std::string> reports;
};

TEST_F(BMRadioButtonTest, InertUntilInitThenTogglesAndReports) {
    tap();
    EXPECT_TRUE(reports.empty());
    host->hover(30, 30);
    EXPECT_EQ(host->cursor(), platform::Cursor::Arrow);
    button->init("Yes");
    host->hover(30, 30);
    EXPECT_EQ(host->cursor(), platform::Cursor::Hand);
    tap();
    EXPECT_TRUE(button->selected());
    // Frame 2 shows the button on and frame 1 shows it off.
    EXPECT_EQ(button->currentFrame(), 2);
    tap();
    EXPECT_FALSE(button->selected());
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"pressed", "pressed"}));
}

TEST_F(BMRadioButtonTest, AnUnselectableButtonThatIsOnStaysOn) {
    button->init("Keep", true, BMRadioButton::Selectability::StaysOnOnceOn);
    tap();
    EXPECT_TRUE(button->selected());
    EXPECT_TRUE(reports.empty());

    // A second init starts the button afresh in the off state. The first tap then switches it on
    // and reports; the next one changes nothing and stays silent.
    button->init("Keep", false, BMRadioButton::Selectability::StaysOnOnceOn);
    tap();
    EXPECT_TRUE(button->selected());
    EXPECT_EQ(reports.size(), 1u);
    tap();
    EXPECT_TRUE(button->selected());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(BMRadioButtonTest, TheTouchAreaReachesTheLabelAndTheExtraRoom) {
    button->init("A rather long label");
    double labelRight = button->label_txt->x() + button->label_txt->width();
    EXPECT_DOUBLE_EQ(button->hit_mc->x() + button->hit_mc->width(), labelRight);

    // Positive extra room moves the right edge outwards, here 30 past the label's end.
    button->init("A rather long label", false, BMRadioButton::Selectability::Toggles, 30);
    EXPECT_DOUBLE_EQ(button->hit_mc->x() + button->hit_mc->width(), labelRight + 30);

    // A negative amount moves the left edge instead, to -10, and an empty label is hidden.
    button->init("", false, BMRadioButton::Selectability::Toggles, -10);
    EXPECT_FALSE(button->label_txt->visible());
    EXPECT_DOUBLE_EQ(button->hit_mc->x(), -10);
}

TEST_F(BMRadioButtonTest, DisabledItTakesNoTouchesAndShowsDimmed) {
    button->init("Off");
    button->setEnable(false);
    EXPECT_FALSE(button->enable());
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    tap();
    EXPECT_TRUE(reports.empty());
    button->setEnable(true);
    tap();
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
