/*
 * Tests UserInput's simulated touches, which succeed only where a user could reach the control:
 * visible, not transparent, enabled, inside interactive ancestors, frontmost at its point and not
 * under a masking ProgressOverlay. The fixture builds a window holding a panel holding a button,
 * and the button sends TouchUpInside to a Counter whose hits show how many taps got through.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

using ui::UserInput;

namespace {

struct Counter : std::enable_shared_from_this<Counter> {
    void hit() { ++hits; }
    int hits = 0;
};

class UserInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A manual clock keeps the main run loop still unless a test moves it, and the shared
        // overlay is reset so one shown earlier cannot mask taps.
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        ui::ProgressOverlay::resetShared();
        window->addSubview(panel);
        panel->addSubview(button);
        button->addTarget(counter, &Counter::hit, ui::ControlEvent::TouchUpInside);
    }
    void TearDown() override { ui::ProgressOverlay::resetShared(); }

  public:
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::View> panel = ui::View::create({0, 100, 375, 200});
    std::shared_ptr<ui::Button> button = ui::Button::create({10, 10, 100, 40});
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

TEST_F(UserInputTest, TapReachesAVisibleEnabledButton) {
    EXPECT_TRUE(UserInput::tap(button));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(button->isHighlighted());
    // Window point (60, 130) is (60, 30) in the panel at y 100 and (50, 20) in the button at (10,
    // 10), inside its 100 x 40 frame.
    EXPECT_TRUE(UserInput::tapAt(window, {60, 130}));
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(UserInputTest, TapIsRefusedWhereAUserCouldNotTap) {
    struct Case {
        const char* what;
        std::function<void(UserInputTest&)> set;
        std::function<void(UserInputTest&)> undo;
    };
    std::vector<Case> cases = {
        {"hidden parent", [](auto& t) { t.panel->setHidden(true); },
         [](auto& t) { t.panel->setHidden(false); }},
        {"transparent", [](auto& t) { t.button->setAlpha(0); },
         [](auto& t) { t.button->setAlpha(1); }},
        {"parent not interactive", [](auto& t) { t.panel->setUserInteractionEnabled(false); },
         [](auto& t) { t.panel->setUserInteractionEnabled(true); }},
        {"disabled", [](auto& t) { t.button->setEnabled(false); },
         [](auto& t) { t.button->setEnabled(true); }},
        {"overlay mask", [](auto&) { ui::ProgressOverlay::shared().showWithStatus("加载中"); },
         [](auto&) { ui::ProgressOverlay::shared().dismiss(); }},
        {"covered",
         [](auto& t) {
             // A full-screen plain view added last is frontmost over the button; undo removes the
             // window's last subview.
             t.window->addSubview(ui::View::create({0, 0, 375, 667}));
         },
         [](auto& t) { t.window->subviews().back()->removeFromSuperview(); }},
    };
    // Each case breaks one condition, checks the tap is refused, undoes it and checks the tap
    // works again, so only the successful taps count, one per case.
    for (auto& c : cases) {
        c.set(*this);
        EXPECT_FALSE(UserInput::tap(button)) << c.what;
        c.undo(*this);
        EXPECT_TRUE(UserInput::tap(button)) << c.what;
    }
    EXPECT_EQ(counter->hits, static_cast<int>(cases.size()));
}

TEST_F(UserInputTest, InfoMessagesDoNotBlockTouches) {
    ui::ProgressOverlay::shared().showInfoWithStatus("已复制");
    EXPECT_TRUE(UserInput::tap(button));
}

TEST_F(UserInputTest, TapOnALabelReachesTheRecognizerOfItsParent) {
    auto label = ui::Label::create({0, 0, 100, 20});
    auto box = ui::View::create({0, 300, 200, 50});
    box->addSubview(label);
    window->addSubview(box);
    box->addGestureRecognizer(ui::TapGestureRecognizer::create(counter, &Counter::hit));
    EXPECT_FALSE(UserInput::tap(label));  // a label takes no touches itself
    // (50, 310) lands on the label, which takes no touches, so the touch goes to box and its
    // recognizer fires.
    EXPECT_TRUE(UserInput::tapAt(window, {50, 310}));
    EXPECT_TRUE(UserInput::tap(box));
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(UserInputTest, ATapAtAPointWhereNothingTakesItSaysSo) {
    auto label = ui::Label::create({0, 300, 100, 20});
    window->addSubview(label);
    // With no recognizer at that point, nothing handles the touch and tapAt returns false.
    EXPECT_FALSE(UserInput::tapAt(window, {50, 310}));
}

TEST_F(UserInputTest, SwitchToggleSendsValueChanged) {
    auto flip = ui::Switch::create({200, 10, 0, 0});
    panel->addSubview(flip);
    flip->addTarget(counter, &Counter::hit, ui::ControlEvent::ValueChanged);
    flip->setOn(true);  // in code: no event
    EXPECT_EQ(counter->hits, 0);
    EXPECT_TRUE(UserInput::toggle(flip));
    EXPECT_FALSE(flip->isOn());
    EXPECT_TRUE(UserInput::tap(flip));
    EXPECT_TRUE(flip->isOn());
    // Both toggle and a tap flip the switch and send ValueChanged, so hits reaches 2.
    EXPECT_EQ(counter->hits, 2);
    flip->setEnabled(false);
    EXPECT_FALSE(UserInput::toggle(flip));
}

}  // namespace
