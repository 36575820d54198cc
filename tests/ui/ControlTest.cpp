/*
 * Tests for target-action dispatch on buttons and for tap gesture recognizers. A button keeps one
 * entry per distinct target and method pair for each control event, and holds its targets weakly.
 * It stays alive through an action that removes it from its parent. Titles, images and colours are
 * looked up by control state, falling back to the Normal values. A tap recognizer passes itself to
 * its targets, and the action can read the view it is attached to from it.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

using ui::Button;
using ui::ControlEvent;
using ui::ControlState;

namespace {

// Records what each action received, so the tests check which calls arrived and how many times.
struct Target : std::enable_shared_from_this<Target> {
    void onTap(Button& sender) { taps.push_back(sender.tag()); }
    void onAny() { ++plain; }
    void onTapAndLeave(Button& sender) {
        // Reading the tag after removal requires the sender to stay alive until this method
        // returns.
        sender.removeFromSuperview();  // the button may be freed by its parent here
        taps.push_back(sender.tag());
    }
    void onGesture(ui::GestureRecognizer& r) { gestureViews.push_back(r.view()); }
    std::vector<int> taps;
    int plain = 0;
    std::vector<std::shared_ptr<ui::View>> gestureViews;
};

// Adding the same target and method twice keeps one entry, while a different method on the same
// target is a second entry: 2 actions, and onTap fires once. Sending another event fires nothing.
TEST(ControlTest, SameTargetActionAddedTwiceFiresOnce) {
    auto button = Button::create();
    auto target = std::make_shared<Target>();
    button->setTag(3);
    button->addTarget(target, &Target::onTap, ControlEvent::TouchUpInside);
    button->addTarget(target, &Target::onTap, ControlEvent::TouchUpInside);
    button->addTarget(target, &Target::onAny, ControlEvent::TouchUpInside);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 2u);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(target->taps, std::vector<int>{3});
    EXPECT_EQ(target->plain, 1);
    button->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_EQ(target->taps.size(), 1u);
}

// After removeTarget nothing fires. A target freed while still registered is not kept alive, is
// not called, and no longer counts towards actionCount.
TEST(ControlTest, TargetsAreWeakAndRemovable) {
    auto button = Button::create();
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    button->addTarget(target, &Target::onTap, ControlEvent::TouchUpInside);
    button->removeTarget(target, &Target::onTap, ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(target->taps.empty());

    button->addTarget(target, &Target::onTap, ControlEvent::TouchUpInside);
    target.reset();
    EXPECT_TRUE(weak.expired());
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);  // nothing to call
    EXPECT_EQ(button->actionCount(ControlEvent::AllEvents), 0u);
}

// After the block, only the parent owns the button, so the action's own removal drops the last
// owner. The tag 9 is still logged, and the button is freed only after sending returns.
TEST(ControlTest, ButtonRemovedByItsOwnActionLivesUntilTheActionReturns) {
    auto parent = ui::View::create();
    auto target = std::make_shared<Target>();
    {
        auto button = Button::create();
        button->setTag(9);
        button->addTarget(target, &Target::onTapAndLeave, ControlEvent::TouchUpInside);
        parent->addSubview(button);
    }
    std::weak_ptr<ui::View> weak = parent->subviews().front();
    std::static_pointer_cast<Button>(parent->subviews().front())
        ->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(target->taps, std::vector<int>{9});
    EXPECT_TRUE(weak.expired());
}

// Selected title and image override the Normal ones; the title colour has no Selected value and
// falls back to Normal. Selected plus highlighted shows the Selected values. Disabled with no
// Disabled entry shows the Normal image, while titleForState for Disabled reports nothing stored.
TEST(ControlTest, ButtonShowsTheValuesOfItsState) {
    auto button = Button::create();
    auto normal = gfx::Image::create(2, 2), selected = gfx::Image::create(3, 3);
    button->setTitle("买票");
    button->setTitleColor(gfx::Color::redColor());
    button->setTitle("已选", ControlState::Selected);
    button->setImage(normal);
    button->setImage(selected, ControlState::Selected);

    EXPECT_EQ(button->currentTitle(), "买票");
    EXPECT_EQ(button->titleLabel()->text(), "买票");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");
    EXPECT_EQ(button->titleLabel()->text(), "已选");
    EXPECT_EQ(button->currentImage(), selected);
    EXPECT_EQ(button->currentTitleColor(), gfx::Color::redColor());  // falls back to Normal
    button->setHighlighted(true);  // selected and highlighted: the selected values
    EXPECT_EQ(button->currentTitle(), "已选");
    button->setSelected(false);
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::Disabled);
    EXPECT_EQ(button->currentImage(), normal);
    EXPECT_EQ(button->titleForState(ControlState::Disabled), std::nullopt);
}

TEST(ControlTest, ActionFromInsideTheTargetWithThis) {
    struct Screen : std::enable_shared_from_this<Screen> {
        void load() {
            button = Button::create();
            // Registers with a raw this from inside the owner; the test below checks this does not
            // create a reference cycle.
            button->addTarget(this, &Screen::onButton, ControlEvent::TouchUpInside);
        }
        void onButton() { ++count; }
        std::shared_ptr<Button> button;
        int count = 0;
    };
    auto screen = std::make_shared<Screen>();
    screen->load();
    screen->button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->count, 1);
    std::weak_ptr<Screen> weak = screen;
    screen.reset();
    // The Screen is freed once the test's pointer is reset, even though its own button still lists
    // it as a target.
    EXPECT_TRUE(weak.expired());  // the button holds its target weakly: no cycle
}

TEST(ControlTest, TapRecognizerTellsItsTargetsWithItsView) {
    auto view = ui::View::create();
    auto target = std::make_shared<Target>();
    // The same target and method is added at creation and again here; one recognize logs a single
    // view, so the duplicate is kept once.
    auto tap = ui::TapGestureRecognizer::create(target, &Target::onGesture);
    tap->addTarget(target, &Target::onGesture);
    view->addGestureRecognizer(tap);
    tap->recognize();
    EXPECT_EQ(target->gestureViews, std::vector<std::shared_ptr<ui::View>>{view});
    // A disabled recognizer does not notify its targets on recognize.
    tap->setEnabled(false);
    tap->recognize();
    EXPECT_EQ(target->gestureViews.size(), 1u);
}

}  // namespace
