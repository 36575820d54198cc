// A command's screen is printed once it is at rest and as it is drawn: transitions and fades
// have ended, and what views set as they are drawn is in the outline too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/sim/SimulatorFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// What a button of these screens does; the screen keeps it (a button holds its target weakly).
struct TapAction {
    std::function<void()> run;
    void fire() { run(); }
};

std::shared_ptr<ui::Button> settleButton(const std::string& title, const gfx::Rect& frame,
                                         std::function<void()> action,
                                         std::vector<std::shared_ptr<TapAction>>& keep) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    keep.push_back(std::make_shared<TapAction>(TapAction{std::move(action)}));
    button->addTarget(keep.back(), &TapAction::fire, ui::ControlEvent::TouchUpInside);
    return button;
}

// A screen of the test's own: a text, and buttons that do what the test says.
class PlainScreen : public ui::ViewController {
  public:
    static std::shared_ptr<PlainScreen> create(std::string title, std::string text, bool showsBar) {
        std::shared_ptr<PlainScreen> vc(new PlainScreen());
        vc->setTitle(title);
        vc->text = std::move(text);
        vc->showsBar = showsBar;
        return vc;
    }
    std::string className() const override { return "PlainScreen"; }
    void loadView() override {
        ViewController::loadView();
        auto label = ui::Label::create({20, 200, 300, 30});
        label->setText(text);
        view()->addSubview(label);
    }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        if (auto nav = navigationController())
            nav->setNavigationBarHidden(!showsBar, animated);
    }
    void addButton(const std::string& title, std::function<void()> action) {
        double y = 260 + 50 * static_cast<double>(view()->subviews().size());
        view()->addSubview(settleButton(title, {20, y, 200, 40}, std::move(action), actions));
    }

    std::string text;
    std::vector<std::shared_ptr<TapAction>> actions;
    bool showsBar = false;
};

// A bar that sets its title as it is drawn, from what its screen says then (as views that lay
// their parts out when drawn): a new title shows in the next picture.
class DrawnTitleBar : public ui::View {
  public:
    static std::shared_ptr<DrawnTitleBar> create(std::function<std::string()> source) {
        std::shared_ptr<DrawnTitleBar> bar(new DrawnTitleBar());
        bar->source = std::move(source);
        bar->label = ui::Label::create({100, 20, 175, 44});
        bar->addSubview(bar->label);
        return bar;
    }
    void drawRect(const gfx::Rect& rect) override {
        View::drawRect(rect);
        label->setText(source());
    }
    std::function<std::string()> source;
    std::shared_ptr<ui::Label> label;

  private:
    DrawnTitleBar() : ui::View({0, 0, 375, 64}) {}
};

// The detail and its photo wall in one screen: the list and the way back fade out over the
// wall in 0.4 s and hide when the fade ends; "返回详情" fades them in again.
class FadeScreen : public ui::ViewController, public ui::TableViewDataSource {
  public:
    static constexpr double kFade = 0.4;
    static std::shared_ptr<FadeScreen> create() {
        return std::shared_ptr<FadeScreen>(new FadeScreen());
    }
    std::string className() const override { return "FadeScreen"; }
    void loadView() override {
        ViewController::loadView();
        setTitle("详情");
        auto v = view();
        table = ui::TableView::create({0, 64, 375, 400});
        table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
        v->addSubview(table);
        back = settleButton(
            "返回", {8, 20, 60, 32},
            [this] {
                ++ownBacks;
                navigationController()->popViewControllerAnimated(true);
            },
            actions);
        v->addSubview(back);
        v->addSubview(settleButton(
            "看图", {300, 20, 60, 32}, [this] { showDetail(false); }, actions));
        showTable = settleButton(
            "返回详情", {140, 600, 100, 40}, [this] { showDetail(true); }, actions);
        showTable->setHidden(true);
        v->addSubview(showTable);
        table->reloadData();
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& path) override {
        auto cell = ui::TableViewCell::create("row");
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行");
        return cell;
    }
    // Each fade leaves its views as it was told when it ends.
    void showDetail(bool show) {
        std::vector<std::shared_ptr<ui::View>> group{table, back};
        for (auto& v : group) {
            v->setHidden(false);
            v->setAlpha(show ? 0 : 1);
        }
        showTable->setHidden(false);
        showTable->setAlpha(show ? 1 : 0);
        auto button = showTable;
        ui::View::animateWithDuration(
            kFade,
            [&] {
                for (auto& v : group)
                    v->setAlpha(show ? 1 : 0);
                button->setAlpha(show ? 0 : 1);
            },
            [group, button, show](bool) {
                for (auto& v : group)
                    v->setHidden(!show);
                button->setHidden(show);
            });
    }

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> back;
    std::shared_ptr<ui::Button> showTable;
    std::vector<std::shared_ptr<TapAction>> actions;
    int ownBacks = 0;
};

class SimulatorSettleTest : public SimulatorFixture {
  protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        root = PlainScreen::create("首页", "首页内容", false);
        showInNavigation(root);
    }
    void TearDown() override {
        root.reset();
        SimulatorFixture::TearDown();
    }
    bool anyAnimating() const {
        std::vector<std::shared_ptr<ui::View>> views{window};
        while (!views.empty()) {
            auto v = views.back();
            views.pop_back();
            if (v->isAnimating())
                return true;
            views.insert(views.end(), v->subviews().begin(), v->subviews().end());
        }
        return false;
    }
    double now() { return foundation::RunLoop::main().clock().monotonic(); }

    std::shared_ptr<PlainScreen> root;
};

// Sign-in closes, and its end opens the screen the user asked for: the command returns once that
// screen is up, with its bar, and the screen below has gone from the outline.
TEST_F(SimulatorSettleTest, ACommandEndsAfterTheTransitionsItsStepsStarted) {
    auto coupons = PlainScreen::create("优惠券", "满50减10元", true);
    auto login = PlainScreen::create("登录", "请登录", false);
    std::weak_ptr<ui::NavigationController> weakNav = nav;
    login->addButton("登录", [login = login.get(), weakNav, coupons] {
        login->dismissViewControllerAnimated(true, [weakNav, coupons] {
            if (auto n = weakNav.lock())
                n->pushViewController(coupons, true);
        });
    });
    nav->presentViewController(login, true);
    sim->settle();

    std::string text = run("tap 登录");
    EXPECT_EQ(coupons->appearance(), ui::ViewController::Appearance::Appeared);
    EXPECT_TRUE(has(text, "== 优惠券 · PlainScreen · back ==")) << text;
    EXPECT_TRUE(has(text, "navigation bar:\n    \"优惠券\"\n")) << text;
    EXPECT_TRUE(has(text, "\"满50减10元\"")) << text;
    EXPECT_FALSE(has(text, "首页内容")) << "the screen below is gone once the push has ended\n"
                                        << text;
}

// A title the bar sets as it is drawn is in the outline printed with that picture.
TEST_F(SimulatorSettleTest, TheOutlineIsOfTheScreenAsDrawn) {
    testsupport::TempFolder folder;
    sim::SimulatorOptions options;
    options.shotsFolder = folder.path();
    sim = makeSimulator(options);
    std::string title = "首页";
    auto bar = DrawnTitleBar::create([&title] { return title; });
    root->view()->addSubview(bar);
    root->addButton("改名", [&title] { title = "我的收藏"; });
    sim->settle();

    std::string text = run("tap 改名");
    EXPECT_EQ(bar->label->text(), "我的收藏") << "drawn with the new title";
    EXPECT_TRUE(has(text, "\"我的收藏\"")) << text;
    EXPECT_TRUE(has(run("expect 我的收藏"), "")) << "expect reads the same screen";
}

// To the photo wall and straight back, then back again: each command waits for the fade it
// started, so no fade that ends later hides the list and the way back from the next command.
TEST_F(SimulatorSettleTest, ACommandWaitsForTheFadeItStarted) {
    auto detail = FadeScreen::create();
    nav->pushViewController(detail, false);
    sim->settle();

    const double before = now();
    std::string text = run("tap 看图");
    EXPECT_GE(now() - before, FadeScreen::kFade) << "the fade ends before the command returns";
    EXPECT_FALSE(anyAnimating());
    EXPECT_FALSE(has(text, "第0行")) << text;
    EXPECT_TRUE(has(text, "\"返回详情\"")) << text;

    // A moment passes before the next command, as it does for a person.
    foundation::RunLoop::main().advance(0.1);
    text = run("tap 返回详情");
    EXPECT_FALSE(anyAnimating());
    EXPECT_TRUE(has(text, "第0行")) << text;
    EXPECT_TRUE(has(text, "\"返回\"")) << text;
    EXPECT_FALSE(detail->table->isHidden());

    text = run("back");
    EXPECT_TRUE(has(text, "tapped the screen's \"返回\" button")) << text;
    EXPECT_EQ(detail->ownBacks, 1);
    EXPECT_EQ(nav->topViewController(), root);
}

// A screen with nothing moving is printed at once, whatever timers wait further off.
TEST_F(SimulatorSettleTest, NothingMovingTakesNoTime) {
    const double before = now();
    run("show");
    EXPECT_EQ(now(), before);
}

}  // namespace
