/*
 * Drives a text-command simulator against a small login-like screen and checks both the outline
 * text it prints and the state of the screen's own views. SmallScreen builds its views in loadView
 * and wires the button, the list's data source and the list's delegate in viewDidLoad, so it must
 * be shown before any command reaches it. The fixture's SetUp shows a fresh screen and settles it.
 * Some tests rebuild the simulator with a shots folder to check the pictures it writes. Others
 * push state in directly, through alerts, the progress overlay, timers, animations and an SMS
 * inbox callback, and then read how commands react to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tests/sim/SimulatorFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// Lets only digits through, as a phone-number field does.
class DigitsOnly : public ui::TextFieldDelegate {
  public:
    // Returning false refuses the text about to go in. find_first_not_of gives npos only when
    // every character is a digit, so "138" passes and "13a" is refused; an empty replacement also
    // passes.
    bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange,
                                       const std::string& replacement) override {
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
};

// A small screen: a text, two fields, a button that greets, and a list of 30 rows of which
// the first few are on the screen.
class SmallScreen : public ui::ViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate {
  public:
    // Construction goes through a shared_ptr because viewDidLoad calls shared_from_this, which
    // needs an owning shared_ptr to exist already; the protected constructor keeps other code from
    // making a bare one.
    static std::shared_ptr<SmallScreen> create() {
        return std::shared_ptr<SmallScreen>(new SmallScreen());
    }
    std::string className() const override { return "SmallScreen"; }

    // The outline numbers the controls in the order they are added here: the phone field is #1,
    // the password #2, the button #3 and the list #4, as the outline test expects, while the label
    // gets no number.
    void loadView() override {
        ViewController::loadView();
        setTitle("小屏");
        auto v = view();
        greeting = ui::Label::create({20, 20, 335, 30});
        greeting->setText("你好");
        v->addSubview(greeting);
        phone = ui::TextField::create({20, 60, 335, 30});
        phone->setPlaceholder("手机号");
        // filter is a member initialised at construction, so it already exists when the field is
        // given it.
        phone->setDelegate(filter);
        v->addSubview(phone);
        password = ui::TextField::create({20, 100, 335, 30});
        password->setPlaceholder("密码");
        password->setSecureTextEntry(true);
        v->addSubview(password);
        go = ui::Button::create({20, 140, 100, 40});
        go->setTitle("登录");
        v->addSubview(go);
        // The frame is 220 points tall, which decides how many rows the outline lists before
        // scrolling and how far scroll commands can go.
        list = ui::TableView::create({0, 200, 375, 220});
        v->addSubview(list);
    }

    // Runs after loadView, so go and list are already set.
    void viewDidLoad() override {
        go->addTarget(this, &SmallScreen::onGo, ui::ControlEvent::TouchUpInside);
        auto self = shared_from_this();
        // self and this are one object seen through sibling bases. The aliasing constructor shares
        // self's ownership while pointing at the data-source base, so no second control block is
        // made for the same object.
        list->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, this));
        list->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, this));
        list->reloadData();
    }

    // The phone field is read at tap time: with "138" typed the label becomes "欢迎 138", and with
    // the field empty it becomes "欢迎 " with a trailing space.
    void onGo() { greeting->setText("欢迎 " + phone->text()); }

    int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override {
        // A cell the table holds under "row" is reused; otherwise a new one is made with the same
        // identifier, so later calls can find it.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = ui::TableViewCell::create("row");
        // The text is set every time because a reused cell still shows the row it held before.
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行");
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        // Stays -1 until a row is selected, so tests can tell that no selection has happened yet.
        selectedRow = path.row;
    }

    std::shared_ptr<DigitsOnly> filter = std::make_shared<DigitsOnly>();
    std::shared_ptr<ui::Label> greeting;
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::TextField> password;
    std::shared_ptr<ui::Button> go;
    std::shared_ptr<ui::TableView> list;
    int selectedRow = -1;

  protected:
    SmallScreen() = default;
};

class SimulatorTest : public SimulatorFixture {
  protected:
    // The screen is shown and settled before each test body, so every test starts from the loaded
    // screen.
    void SetUp() override {
        SimulatorFixture::SetUp();
        screen = SmallScreen::create();
        show(screen);
        sim->settle();
    }
    void TearDown() override {
        // The controller is released before the fixture's own teardown runs.
        screen.reset();
        SimulatorFixture::TearDown();
    }

    // Reads a whole file as bytes for byte-for-byte comparison of pictures; a file that cannot be
    // opened gives an empty string.
    static std::string fileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::shared_ptr<SmallScreen> screen;
};

TEST_F(SimulatorTest, OutlineShowsTitleTextsControlsAndVisibleRows) {
    std::string text = sim->outline().text();
    EXPECT_TRUE(has(text, "== 小屏 · SmallScreen ==")) << text;
    EXPECT_TRUE(has(text, "\"你好\"")) << text;
    // A field shows its placeholder in quotes and "(empty)" while it holds no text.
    EXPECT_TRUE(has(text, "[#1 field] \"手机号\": (empty)")) << text;
    EXPECT_TRUE(has(text, "[#2 field] \"密码\": (empty)")) << text;
    EXPECT_TRUE(has(text, "[#3 button] \"登录\"")) << text;
    EXPECT_TRUE(has(text, "[#4 list] 30 rows")) << text;
    EXPECT_TRUE(has(text, "[#5 row 0] 第0行")) << text;
    EXPECT_TRUE(has(text, "row 4] 第4行")) << text;
    // 220 points of 44-point rows: rows 0 to 4 only.
    EXPECT_FALSE(has(text, "第5行")) << text;
}

TEST_F(SimulatorTest, UnknownCommandIsReportedAndTheSessionGoesOn) {
    std::string text = run("fly away", false);
    EXPECT_TRUE(has(text, "error: unknown command \"fly\"")) << text;
    EXPECT_EQ(sim->failures(), 1);
    // The same session then takes a good command and the count stays at 1, so an error does not
    // end it. The phone field is empty, so the greeting reads "欢迎 ".
    text = run("tap 登录");
    EXPECT_EQ(screen->greeting->text(), "欢迎 ");
    EXPECT_EQ(sim->failures(), 1);
}

TEST_F(SimulatorTest, MissingOrAmbiguousViewIsAnError) {
    std::string text = run("tap 注册", false);
    EXPECT_TRUE(has(text, "error: nothing on this screen reads \"注册\"")) << text;
    text = run("tap #99", false);
    EXPECT_TRUE(has(text, "error: no #99 on this screen")) << text;
    // Rows 1 and 2 both contain "行" ... and so do the rest.
    text = run("tap 行", false);
    // Every visible row contains "行", so the simulator refuses to choose among them.
    EXPECT_TRUE(has(text, "fits")) << text;
    EXPECT_TRUE(has(text, "name one by its number")) << text;
    // "你好" names the label: it is found, but it takes no typing.
    text = run("type 你好 123", false);
    EXPECT_TRUE(has(text, "is not a text field")) << text;
    // Each of the four refused commands counts once.
    EXPECT_EQ(sim->failures(), 4);
}

TEST_F(SimulatorTest, TapByTitleNumberOrTextReachesTheView) {
    screen->phone->setText("138");
    run("tap 登录");
    EXPECT_EQ(screen->greeting->text(), "欢迎 138");
    screen->phone->setText("139");
    // #3 is the button's outline number, so tapping it by number and by title both reach onGo.
    std::string text = run("tap #3");
    EXPECT_EQ(screen->greeting->text(), "欢迎 139");
    // The outline after the command shows the change.
    EXPECT_TRUE(has(text, "\"欢迎 139\"")) << text;
}

TEST_F(SimulatorTest, TypingGoesThroughTheFieldsFilter) {
    // "13a8b" comes out as "138": the delegate refuses "a" and "b" on their own, so the simulator
    // must offer the characters singly, since the whole string would have been refused outright.
    std::string text = run("type 手机号 13a8b");
    EXPECT_EQ(screen->phone->text(), "138");
    EXPECT_TRUE(has(text, "note: the field did not take every character")) << text;
    EXPECT_TRUE(has(text, "\"手机号\": \"138\" (editing)")) << text;
    // Without a field named, the text goes to the field being edited.
    run("type 00");
    EXPECT_EQ(screen->phone->text(), "13800");
    // Two characters come off the end, so "13800" goes back to "138".
    run("delete 2");
    EXPECT_EQ(screen->phone->text(), "138");
}

TEST_F(SimulatorTest, SecureFieldShowsDotsNeverTheText) {
    // "pass密" is five characters but seven UTF-8 bytes, and the outline shows five dots, so the
    // dots count characters.
    std::string text = run("type 密码 pass密");
    EXPECT_EQ(screen->password->text(), "pass密");
    EXPECT_TRUE(has(text, "\"密码\": \"•••••\"")) << text;
    EXPECT_FALSE(has(text, "pass")) << text;
}

TEST_F(SimulatorTest, SelectAndScrollTheList) {
    // select picks a row by its index, and tapping "第2行" picks one by its text; both reach
    // didSelectRowAtIndexPath.
    run("select 3");
    EXPECT_EQ(screen->selectedRow, 3);
    run("tap 第2行");
    EXPECT_EQ(screen->selectedRow, 2);
    // From the top, 440 points of 44-point rows is 10 rows, so row 10 is now the first shown and
    // row 0 has left.
    std::string text = run("scroll 440");
    EXPECT_TRUE(has(text, "row 10] 第10行")) << text;
    EXPECT_FALSE(has(text, "第0行")) << text;
    // The 30 rows are numbered 0 to 29, so row 40 does not exist.
    text = run("select 40", false);
    EXPECT_TRUE(has(text, "the list has no row 40")) << text;
}

TEST_F(SimulatorTest, AListSaysWhenRowsLieBeyondItOrUnderABarOverIt) {
    std::string text = sim->outline().text();
    // The "\n" anchors the match at the end of the line, so an extra marker would fail it.
    EXPECT_TRUE(has(text, "list] 30 rows · more below\n")) << text;
    text = run("scroll 440");
    EXPECT_TRUE(has(text, "list] 30 rows · more above · more below\n")) << text;
    // 30 rows of 44 points make 1320; less the 220-point frame, the farthest offset is 1100, so
    // 2000 ends at the bottom with nothing left below.
    text = run("scroll 2000");
    EXPECT_TRUE(has(text, "list] 30 rows · more above\n")) << text;

    // A bar 50 high over the list's lower edge: rows all on the list's frame still go on under it.
    screen->list->setContentInset({0, 0, 50, 0});
    // The inset lets the list scroll 50 points further, to 1150, so at 1100 the last rows lie
    // under the bar and count as below.
    text = run("show");
    EXPECT_TRUE(has(text, "list] 30 rows · more above · more below\n")) << text;
    // At the new end of 1150, row 29 (1276 to 1320 in content) shows just above the 50-point bar.
    text = run("scroll down");
    EXPECT_TRUE(has(text, "list] 30 rows · more above\n")) << text;
    EXPECT_TRUE(has(text, "第29行")) << text;
}

TEST_F(SimulatorTest, AlertTakesEveryTapUntilAButtonCloses) {
    // Only the "确定" button's handler sets this.
    bool confirmed = false;
    auto alert = ui::AlertView::create("提示", "确定要退出吗");
    alert->addButton("取消");
    alert->addButton("确定", [&] { confirmed = true; });
    alert->show();
    std::string text = run("show");
    EXPECT_TRUE(has(text, "alert: \"提示\" \"确定要退出吗\"")) << text;
    // While the alert shows, a tap on the screen below is refused and the greeting keeps "你好".
    text = run("tap 登录", false);
    EXPECT_TRUE(has(text, "an alert is showing")) << text;
    EXPECT_EQ(screen->greeting->text(), "你好");
    // "确定" is the alert's own button, so this tap goes through, runs its handler and closes the
    // alert.
    run("tap 确定");
    EXPECT_TRUE(confirmed);
    // Closing takes the alert off the shown list.
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

TEST_F(SimulatorTest, OverlayStatusBlocksTapsAndShowsInTheOutline) {
    ui::ProgressOverlay::shared().showWithStatus("加载中");
    // A shown status blocks touches, so the tap is refused and the outline names the status.
    std::string text = run("tap 登录", false);
    EXPECT_TRUE(has(text, "touches are blocked")) << text;
    EXPECT_TRUE(has(text, "overlay status: \"加载中\" (touches blocked)")) << text;
    ui::ProgressOverlay::shared().showInfoWithStatus("密码错误");
    text = run("show");
    EXPECT_TRUE(has(text, "overlay info: \"密码错误\"")) << text;
}

TEST_F(SimulatorTest, ExpectChecksTheScreen) {
    // Passes because the label reads "你好".
    run("expect 你好");
    std::string text = run("expect 再见", false);
    EXPECT_TRUE(has(text, "error: the screen does not show \"再见\"")) << text;
}

TEST_F(SimulatorTest, WaitMovesTheManualClock) {
    int fired = 0;
    // A one-shot timer 100 seconds ahead on the main run loop. Keeping the returned timer holds it
    // for the whole test.
    auto timer = foundation::RunLoop::main().scheduleTimer(100, false, [&](auto&) { ++fired; });
    run("wait 99");
    // After 99 of the 100 seconds it has not fired; the next second reaches exactly 100 and fires
    // it once.
    EXPECT_EQ(fired, 0);
    run("wait 1");
    EXPECT_EQ(fired, 1);
    // A negative wait is refused.
    run("wait -1", false);
}

// A command returns once the screen has settled: at once when nothing moves or the next timer
// is far off, only after the animation when one runs.
TEST_F(SimulatorTest, CommandWaitsOnlyWhileSomethingMoves) {
    auto& loop = foundation::RunLoop::main();
    // Equal clock readings before and after a command mean the command let no time pass.
    const double start = loop.clock().monotonic();
    run("show");
    EXPECT_EQ(loop.clock().monotonic(), start) << "nothing moves";

    // A repeating 5-second timer does not make the command wait. It is invalidated afterwards, so
    // the later clock reading depends only on the animation.
    auto later = loop.scheduleTimer(5, true, [](auto&) {});
    run("show");
    EXPECT_EQ(loop.clock().monotonic(), start) << "the next timer is 5 s away";
    later->invalidate();

    // A 0.3-second animation whose completion changes the label; the next command must come back
    // showing the new text and with at least 0.3 seconds on the clock.
    ui::View::animateWithDuration(
        0.3,
        [&] {
            screen->greeting->setFrame({20, 20, 300, 30});
        },
        [&](bool) { screen->greeting->setText("动画完"); });
    std::string text = run("show");
    EXPECT_TRUE(has(text, "\"动画完\"")) << text;
    EXPECT_GE(loop.clock().monotonic() - start, 0.3);
}

TEST_F(SimulatorTest, QuitEndsAndHelpListsTheCommands) {
    std::string text = run("help");
    // Each command name is looked for with two leading spaces, as the help text indents its list.
    for (const char* name : {"tap", "type", "select", "scroll", "pull", "back", "tab", "wait",
                             "open", "wechat", "qq", "alipay", "pick", "position", "shot", "quit"})
        EXPECT_TRUE(has(text, std::string("  ") + name)) << name;
    // runLine returns a result whose quit flag is set by "quit".
    EXPECT_TRUE(sim->runLine("quit").quit);
}

TEST_F(SimulatorTest, PeersWithNothingAskedSayWhat) {
    // A peer command with nothing pending fails with a message naming what is missing, not as an
    // unknown command.
    std::string text = run("wechat approve wx10001", false);
    EXPECT_TRUE(has(text, "no WeChat authorisation is waiting")) << text;
    text = run("qq refuse", false);
    EXPECT_TRUE(has(text, "no QQ authorisation is waiting")) << text;
    text = run("alipay complete", false);
    EXPECT_TRUE(has(text, "no Alipay payment is waiting")) << text;
    text = run("pick", false);
    EXPECT_TRUE(has(text, "no image picker is showing")) << text;
    text = run("back", false);
    EXPECT_TRUE(has(text, "no screen to go back to")) << text;
}

TEST_F(SimulatorTest, EveryScreenIsDrawnToTheShotsFolder) {
    testsupport::TempFolder folder;
    sim::SimulatorOptions options;
    // The fixture's simulator is replaced by one that writes shots into the temp folder; the
    // screen stays shown.
    options.shotsFolder = folder.path() / "shots";
    sim = makeSimulator(options);
    // Numbered shots start at 000 and take the command's name: the launch screen first, then the
    // tap.
    sim->showScreen("launch");
    run("tap 登录");
    // Each of the six dots and slashes in "../../escape" becomes "_", giving "______escape.png"
    // inside the folder.
    run("shot ../../escape");
    auto shots = folder.path() / "shots";
    EXPECT_TRUE(std::filesystem::exists(shots / "000-launch.png"));
    EXPECT_TRUE(std::filesystem::exists(shots / "001-tap.png"));
    // A shot's name cannot leave the folder.
    EXPECT_TRUE(std::filesystem::exists(shots / "______escape.png"));
    // More than 1000 bytes rules out an empty or stub file.
    EXPECT_GT(std::filesystem::file_size(shots / "001-tap.png"), 1000u);
    // latest.png is the last screen, and taking a new one leaves the earlier files as they were.
    auto tapped = fileBytes(shots / "001-tap.png");
    // latest.png holds the same bytes as the last shot written.
    EXPECT_EQ(fileBytes(shots / "latest.png"), fileBytes(shots / "______escape.png"));
    screen->greeting->setText("已变");
    run("shot changed");
    EXPECT_EQ(fileBytes(shots / "latest.png"), fileBytes(shots / "changed.png"));
    // The changed label gives different bytes, while 001-tap.png keeps its own.
    EXPECT_NE(fileBytes(shots / "changed.png"), tapped);
    EXPECT_EQ(fileBytes(shots / "001-tap.png"), tapped);
    // A named shot adds only its own file and latest.png, so five regular files are expected.
    std::size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(shots))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 5u) << "launch, tap, escape, changed and latest, nothing left over";
}

TEST_F(SimulatorTest, ShownAlertIsDrawnOverTheDimmedScreen) {
    testsupport::TempFolder folder;
    sim::SimulatorOptions options;
    // Shots go straight into the temp folder, not a subfolder.
    options.shotsFolder = folder.path();
    sim = makeSimulator(options);
    auto alert = ui::AlertView::create("提示", "确定要退出吗");
    alert->addButton("确定");
    alert->show();
    run("shot alert");
    auto picture = gfx::Image::fromFile((folder.path() / "alert.png").string(), 2);
    // The assert stops the test before pixelAt can run on a picture that failed to load.
    ASSERT_TRUE(picture);
    // The white screen is dimmed around the box; the box itself is light.
    auto corner = picture->pixelAt(40, 1200);
    auto box = picture->pixelAt(375, 667);
    // The dimmed white edge falls below 0.75 red, while the box stays above 0.9.
    EXPECT_LT(corner.red, 0.75);
    EXPECT_GT(box.red, 0.9);
}

// An alert whose texts never wrap (a million tabs) is laid out only as far as its box shows.
TEST_F(SimulatorTest, AlertOfTextsThatNeverWrapIsDrawn) {
    testsupport::TempFolder folder;
    sim::SimulatorOptions options;
    options.shotsFolder = folder.path();
    sim = makeSimulator(options);
    // A million tabs give a line with nothing to wrap on.
    const std::string tabs(1000000, '\t');
    auto alert = ui::AlertView::create("Failed:" + tabs, "Failed:" + tabs + "\nTry again later");
    // The button titles start with the same tabs.
    alert->addButton(tabs + "OK");
    alert->addButton(tabs + "Cancel");
    alert->show();
    run("shot alert");
    auto picture = gfx::Image::fromFile((folder.path() / "alert.png").string(), 2);
    ASSERT_TRUE(picture);
    // These are the pixel checks of the test before: a dimmed edge and a light box mean the
    // picture was finished.
    EXPECT_LT(picture->pixelAt(40, 1200).red, 0.75);
    EXPECT_GT(picture->pixelAt(375, 667).red, 0.9);
}

// A list with a bar in its first section's header and no rows yet.
class EmptyListWithBar : public ui::TableViewDataSource {
  public:
    // No rows, so only the header is there to outline and tap.
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath&) override {
        return nullptr;
    }
    // 64 matches the bar's height, so the whole bar shows as the header.
    double heightForHeaderInSection(ui::TableView&, int) override { return 64; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override { return bar; }
    // One bar is made per source and returned for every section.
    std::shared_ptr<ui::View> bar = ui::View::create({0, 0, 375, 64});
};

TEST_F(SimulatorTest, AHeaderOverAnEmptyListIsOutlinedAndTappable) {
    auto source = std::make_shared<EmptyListWithBar>();
    // At x 300, y 20 the button lies inside the bar's 375-by-64 frame.
    auto add = ui::Button::create({300, 20, 60, 44});
    add->setTitle("新增");
    struct Counter {
        int taps = 0;
        void onTap() { ++taps; }
    };
    auto counter = std::make_shared<Counter>();
    // The target is held as a shared_ptr, and the test keeps counter alive until its check.
    add->addTarget(counter, &Counter::onTap, ui::ControlEvent::TouchUpInside);
    source->bar->addSubview(add);
    // Replaces the screen's own data source; the reload and the settle must both happen before the
    // outline reflects it.
    screen->list->setDataSource(source);
    screen->list->reloadData();
    sim->settle();
    std::string text = sim->outline().text();
    EXPECT_TRUE(has(text, "list] 0 rows")) << text;
    EXPECT_TRUE(has(text, "button] \"新增\"")) << text;
    // The button is found by its title inside the header even though the list has no rows.
    run("tap 新增");
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(SimulatorTest, SmsReadsTheInboxAndTypesTheCode) {
    std::vector<std::string> asked;
    // The inbox knows one number and has nothing for any other; asked records every lookup in
    // order.
    sim->setSmsInbox([&](const std::string& mobile) -> std::optional<std::string> {
        asked.push_back(mobile);
        if (mobile == "13700001111")
            return "024680";
        return std::nullopt;
    });
    // The code goes into "手机号", and the digit filter lets it through since it is all digits.
    std::string text = run("sms 13700001111 手机号");
    EXPECT_TRUE(has(text, "SMS to 13700001111: 验证码 024680")) << text;
    EXPECT_EQ(screen->phone->text(), "024680");
    // Without a field named, the code goes to the field being edited, and the field still reads
    // "024680" once, not twice.
    run("sms 13700001111");
    EXPECT_EQ(screen->phone->text(), "024680");
    text = run("sms 13600000000 手机号", false);
    EXPECT_TRUE(has(text, "no SMS was sent to 13600000000")) << text;
    // With no number given, the inbox is never asked, so asked ends with three entries.
    run("sms", false);
    EXPECT_EQ(asked, (std::vector<std::string>{"13700001111", "13700001111", "13600000000"}));
}

}  // namespace
