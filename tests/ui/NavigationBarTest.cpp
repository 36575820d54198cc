#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/ui/ControllerTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// A screen that hides or shows the bar each time it is about to appear, as screens do.
class BarChoosingController : public ui::ViewController {
  public:
    static std::shared_ptr<BarChoosingController> create(std::string title, bool hidesBar) {
        std::shared_ptr<BarChoosingController> vc(new BarChoosingController());
        vc->setTitle(title);
        vc->hidesBar = hidesBar;
        return vc;
    }
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        if (auto nav = navigationController())
            nav->setNavigationBarHidden(hidesBar, animated);
        frameOnAppearing = view()->frame();
    }
    bool hidesBar = false;
    gfx::Rect frameOnAppearing;
};

struct TapCounter {
    void onTap(ui::Button&) { ++taps; }
    int taps = 0;
};

class NavigationBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    }
    std::shared_ptr<ui::Window> show(const std::shared_ptr<ui::ViewController>& root) {
        auto window = ui::Window::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        return window;
    }
    void settle() { foundation::RunLoop::main().advance(1); }

    static const gfx::Rect kBelowBar;
    static const gfx::Rect kWholeScreen;
};

const gfx::Rect NavigationBarTest::kBelowBar{0, 64, 375, 603};
const gfx::Rect NavigationBarTest::kWholeScreen{0, 0, 375, 667};

TEST_F(NavigationBarTest, BarShowsTheTopTitleAndABackButtonOnlyAboveAnotherScreen) {
    auto root = BarChoosingController::create("首页", false);
    auto nav = ui::NavigationController::create(root);
    auto window = show(nav);
    auto bar = nav->navigationBar();
    ASSERT_TRUE(bar->isDescendantOfView(*window));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->frame(), gfx::Rect(0, 0, 375, 64));
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_EQ(nav->navigationBar()->visibleBackControl(), nullptr);
    EXPECT_EQ(root->view()->frame(), kBelowBar);

    auto next = BarChoosingController::create("电子票", false);
    nav->pushViewController(next, true);
    // The screen is already below the bar as it is about to appear.
    EXPECT_EQ(next->frameOnAppearing, kBelowBar);
    settle();
    EXPECT_EQ(bar->titleLabel()->text(), "电子票");
    EXPECT_FALSE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->backButton()->currentTitle(), "返回");
    // Its parts know their bar: the button lies in the bar's lower 44 points on screen.
    EXPECT_EQ(bar->backButton()->convertRect(bar->backButton()->bounds(), nullptr).minY(), 20);
    ASSERT_TRUE(bar->backButton()->currentImage());
    // Title centred, clear of the back button.
    const gfx::Rect title = bar->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(title.midX(), 187.5);
    EXPECT_GE(title.minX(), bar->backButton()->frame().maxX());

    // The back button pops the top screen.
    ASSERT_TRUE(ui::UserInput::tap(bar->backButton()));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_TRUE(bar->backButton()->isHidden());
}

TEST_F(NavigationBarTest, HiddenBarLetsTheScreenFillTheWindowAndComesBackWithTheNextScreen) {
    auto tabs = BarChoosingController::create("tabs", true);
    auto nav = ui::NavigationController::create(tabs);
    auto window = show(nav);
    auto bar = nav->navigationBar();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(tabs->view()->frame(), kWholeScreen);

    auto shown = BarChoosingController::create("全部订单", false);
    nav->pushViewController(shown, true);
    EXPECT_EQ(shown->frameOnAppearing, kBelowBar);
    settle();
    EXPECT_FALSE(bar->isHidden());

    // Hidden again by a screen that draws its own head; back under the bar after it is popped.
    auto own = BarChoosingController::create("确认订单", true);
    nav->pushViewController(own, false);
    settle();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(own->view()->frame(), kWholeScreen);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(shown->view()->frame(), kBelowBar);

    // Back to the tabs: the bar goes whatever the pushed screens did.
    nav->popToRootViewControllerAnimated(true);
    settle();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(tabs->view()->frame(), kWholeScreen);
}

TEST_F(NavigationBarTest, NavigationItemSetsTheTitleAndTheButtonsOnEitherSide) {
    auto root = BarChoosingController::create("A", false);
    auto nav = ui::NavigationController::create(root);
    auto window = show(nav);
    auto screen = BarChoosingController::create("", false);
    nav->pushViewController(screen, false);
    settle();
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "");

    // A title set later (when an answer arrives) shows at once; the item's own title wins.
    screen->setTitle("收货地址");
    EXPECT_EQ(bar->titleLabel()->text(), "收货地址");
    screen->navigationItem().setTitle("地址");
    EXPECT_EQ(bar->titleLabel()->text(), "地址");

    // A left item takes the back button's place; a right item stands at the right edge.
    auto back = ui::BarButtonItem::createBack();
    auto add = ui::BarButtonItem::create("新增");
    auto target = std::make_shared<TapCounter>();
    back->button()->addTarget(target, &TapCounter::onTap, ui::ControlEvent::TouchUpInside);
    screen->navigationItem().setLeftBarButtonItem(back);
    screen->navigationItem().setRightBarButtonItem(add);
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->visibleBackControl(), back->button());
    ASSERT_TRUE(back->button()->isDescendantOfView(*bar));
    ASSERT_TRUE(add->button()->isDescendantOfView(*bar));
    EXPECT_DOUBLE_EQ(add->button()->frame().maxX(), 375 - 4);
    EXPECT_LE(bar->titleLabel()->frame().maxX(), add->button()->frame().minX());
    // The screen's own action runs; the bar pops nothing by itself.
    ASSERT_TRUE(ui::UserInput::tap(back->button()));
    settle();
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(nav->topViewController(), screen);

    // Changing the item of a screen below the top leaves the bar alone.
    root->navigationItem().setRightBarButtonItem(ui::BarButtonItem::create("编辑"));
    EXPECT_TRUE(add->button()->isDescendantOfView(*bar));

    // Removing the items brings the back button back.
    screen->navigationItem().setLeftBarButtonItem(nullptr);
    screen->navigationItem().setRightBarButtonItem(nullptr);
    EXPECT_FALSE(back->button()->isDescendantOfView(*bar));
    EXPECT_FALSE(add->button()->isDescendantOfView(*bar));
    EXPECT_FALSE(bar->backButton()->isHidden());
}

TEST_F(NavigationBarTest, ContentThatFollowsItsScreenEndsAtTheBottomBelowTheBar) {
    auto root = BarChoosingController::create("A", false);
    auto nav = ui::NavigationController::create(root);
    auto list = ui::View::create({0, 40, 375, 627});
    list->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    root->view()->addSubview(list);
    auto window = show(nav);
    EXPECT_EQ(list->convertRect(list->bounds(), nullptr), gfx::Rect(0, 104, 375, 563));
}

}  // namespace
