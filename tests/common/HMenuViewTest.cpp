/*
 * Exercises HMenuView, a horizontally scrolling strip of title buttons with an optional underline
 * indicator. assignData rebuilds the buttons at cellWidth spacing. With autoSelect on, it chooses
 * item 0 and tells itemHandle. A tap tells itemHandle first, then recolours the titles and slides
 * the indicator over 0.2 seconds on the manual clock. The fixture records each told index with the
 * count of chosen-colour titles at that moment, which shows that notification comes before
 * recolouring.
 */
#include <gtest/gtest.h>

#include "common/HMenuView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UserInput.h"

namespace {

// Normal title colour; kChosen marks the selected title and fills the indicator.
const gfx::Color kTitle = gfx::Color::rgb255(88, 81, 83);
const gfx::Color kChosen = gfx::Color::rgba(36 / 255.0, 188 / 255.0, 1.0);

class HMenuViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(clock);
        root->addSubview(menu);
        // Installed after the menu is in root, so every assignData in the tests reports into these
        // vectors.
        menu->itemHandle = [this](int index) {
            // What the menu looked like when the block was told.
            told.push_back(index);
            colouredWhenTold.push_back(countChosen());
        };
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    int countChosen() const {
        int n = 0;
        for (auto& b : menu->btnAry)
            n += b->titleColorForState(ui::ControlState::Normal) == kChosen;
        return n;
    }
    std::vector<gfx::Color> colours() const {
        std::vector<gfx::Color> out;
        for (auto& b : menu->btnAry)
            out.push_back(*b->titleColorForState(ui::ControlState::Normal));
        return out;
    }

    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
    std::shared_ptr<HMenuView> menu = HMenuView::create({0, 64, 375, 40});
    std::vector<int> told;
    std::vector<int> colouredWhenTold;
};

}  // namespace

TEST_F(HMenuViewTest, Defaults) {
    EXPECT_TRUE(menu->showInsp);
    EXPECT_TRUE(menu->showHLTitle);
    EXPECT_TRUE(menu->autoSelect);
    EXPECT_EQ(menu->cellWidth, 60.0);
    EXPECT_EQ(menu->textFontSize, 13);
    // uiMenuView and uiInspView are weak. The strip exists from creation and fills the menu's
    // bounds, while no indicator exists until a choice is shown.
    auto strip = menu->uiMenuView.lock();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), gfx::Rect(0, 0, 375, 40));
    EXPECT_FALSE(strip->showsHorizontalScrollIndicator());
    EXPECT_FALSE(strip->showsVerticalScrollIndicator());
    EXPECT_TRUE(menu->uiInspView.expired());
}

TEST_F(HMenuViewTest, ThreeTitlesWithDefaults) {
    menu->assignData({"全部", "电影", "演出"});
    // Told of 0 from inside the call, before the title was coloured.
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(colouredWhenTold, std::vector<int>{0});

    ASSERT_EQ(menu->btnAry.size(), 3u);
    auto strip = menu->uiMenuView.lock();
    for (int i = 0; i < 3; ++i) {
        auto& b = menu->btnAry[i];
        // With cellWidth 60, button i spans x 60*i to 60*(i+1) over the full 40-point height.
        EXPECT_EQ(b->frame(), gfx::Rect(i * 60.0, 0, 60, 40));
        EXPECT_EQ(b->tag(), i);
        EXPECT_EQ(b->buttonType(), ui::Button::Type::Custom);
        EXPECT_EQ(b->titleLabel()->font(), gfx::Font::withFamilyAndFace("System", "Light", 13));
        EXPECT_EQ(b->superview(), strip);
        EXPECT_EQ(b->actionCount(ui::ControlEvent::TouchUpInside), 1u);
    }
    EXPECT_EQ(*menu->btnAry[1]->titleForState(ui::ControlState::Normal), "电影");
    EXPECT_EQ(colours(), (std::vector<gfx::Color>{kChosen, kTitle, kTitle}));

    auto insp = menu->uiInspView.lock();
    ASSERT_TRUE(insp);
    EXPECT_EQ(insp->superview(), strip);
    // The indicator is two points tall at the strip's bottom (y 38) and one cell wide.
    EXPECT_EQ(insp->frame(), gfx::Rect(0, 38, 60, 2));
    EXPECT_EQ(insp->backgroundColor(), kChosen);
    EXPECT_FALSE(insp->isAnimating());  // the first indicator shows at once
    // Content width is the item count times cellWidth: 3 * 60 = 180.
    EXPECT_EQ(strip->contentSize(), gfx::Size(180, 40));
}

TEST_F(HMenuViewTest, WithoutAutoSelectNothingIsChosen) {
    menu->autoSelect = false;
    menu->assignData({"a", "b"});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(countChosen(), 0);
    EXPECT_TRUE(menu->uiInspView.expired());
}

TEST_F(HMenuViewTest, TappingAnItemTellsTheBlockFirstThenSlidesTheIndicator) {
    menu->cellWidth = 90;
    menu->assignData({"12月24日", "12月25日", "12月26日"});
    // Drops what the automatic choice of item 0 recorded, so only the tap's report is checked.
    told.clear();
    colouredWhenTold.clear();

    ASSERT_TRUE(ui::UserInput::tap(menu->btnAry[2]));
    EXPECT_EQ(told, std::vector<int>{2});
    // Item 0 was still the coloured one when the block ran.
    EXPECT_EQ(colouredWhenTold, std::vector<int>{1});
    EXPECT_EQ(colours(), (std::vector<gfx::Color>{kTitle, kTitle, kChosen}));

    auto insp = menu->uiInspView.lock();
    ASSERT_TRUE(insp);
    // Item 2 at cellWidth 90 starts at 2 * 90 = 180. The frame already holds the target while the
    // animation runs from x 0.
    EXPECT_EQ(insp->frame(), gfx::Rect(180, 38, 90, 2));
    EXPECT_TRUE(insp->isAnimating());
    EXPECT_DOUBLE_EQ(insp->animationDuration(), 0.2);
    EXPECT_EQ(insp->animationStartFrame(), gfx::Rect(0, 38, 90, 2));
    // Advancing by the animation's 0.2 seconds finishes it.
    foundation::RunLoop::main().advance(0.2);
    EXPECT_FALSE(insp->isAnimating());

    // The chosen item again: the block is told again.
    ASSERT_TRUE(ui::UserInput::tap(menu->btnAry[2]));
    EXPECT_EQ(told, (std::vector<int>{2, 2}));
}

TEST_F(HMenuViewTest, NewTitlesKeepTheIndicatorAndSlideItBack) {
    menu->assignData({"a", "b", "c"});
    ASSERT_TRUE(ui::UserInput::tap(menu->btnAry[1]));
    auto insp = menu->uiInspView.lock();
    auto oldFirst = menu->btnAry[0];
    // Lets the slide to item 1 finish before new titles arrive.
    foundation::RunLoop::main().advance(1);

    menu->assignData({"d", "e"});
    EXPECT_EQ(menu->uiInspView.lock(), insp);
    EXPECT_EQ(oldFirst->superview(), nullptr);
    EXPECT_EQ(menu->btnAry.size(), 2u);
    // The new data chooses item 0 again, so the indicator slides back to x 0 at the default width
    // of 60.
    EXPECT_EQ(insp->frame(), gfx::Rect(0, 38, 60, 2));
    EXPECT_TRUE(insp->isAnimating());
    EXPECT_FALSE(insp->isHidden());
    EXPECT_EQ(menu->uiMenuView.lock()->subviews().size(), 3u);  // two items and the indicator
}

TEST_F(HMenuViewTest, EmptyTitlesHideTheIndicator) {
    menu->assignData({"a"});
    told.clear();
    menu->assignData({});
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(menu->btnAry.empty());
    // The indicator survives but is hidden, and the strip's content width drops to 0.
    EXPECT_TRUE(menu->uiInspView.lock()->isHidden());
    EXPECT_EQ(menu->uiMenuView.lock()->contentSize().width, 0);
    menu->assignData({"b"});
    EXPECT_FALSE(menu->uiInspView.lock()->isHidden());
}

TEST_F(HMenuViewTest, SwitchedOffHighlightAndIndicator) {
    menu->showHLTitle = false;
    menu->showInsp = false;
    menu->textFontSize = 15;
    menu->assignData({"a", "b"});
    // With highlighting off, the block is still told of 0, but no title takes the chosen colour
    // and no indicator is made.
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(countChosen(), 0);
    EXPECT_TRUE(menu->uiInspView.expired());
    EXPECT_EQ(menu->btnAry[0]->titleLabel()->font().pointSize, 15);
}

TEST_F(HMenuViewTest, DrawingFollowsTheMenuSize) {
    menu->setFrame({0, 0, 320, 50});
    // The strip follows the menu's size only once the menu is drawn.
    menu->display();
    EXPECT_EQ(menu->uiMenuView.lock()->frame(), gfx::Rect(0, 0, 320, 50));
}
