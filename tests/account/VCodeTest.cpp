/*
 * Tests the verification-code screens reached from sign-in: registration (RegisterVC then
 * RegSetPwdVC) and recovery (ForgetPwdVC then ChangePwdVC). The fixture answers the four server
 * methods with success by default, and single tests override one method to fail. The helpers open
 * a screen from the sign-in button, type and send a code, and read the corner where the send
 * button or the countdown label is shown. Time is driven by advance() and a fake wall clock. This
 * makes the 100-second countdown, its ending, its pause while covered and its timer release
 * checkable tick by tick.
 */
#include <gtest/gtest.h>

#include "account/AgrInfoVC.h"
#include "account/ChangePwdVC.h"
#include "account/ForgetPwdVC.h"
#include "account/RegSetPwdVC.h"
#include "account/RegisterVC.h"
#include "common/ComDigest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;

class VCodeTest : public AccountTest {
  protected:
    // Each method gets a success answer here; tests that need a failure replace the answer for one
    // method.
    void SetUp() override {
        AccountTest::SetUp();
        for (const char* m : {"send_vcode", "verify_vcode", "register", "reset_password"})
            server.answer(m, {{"status", 0}, {"msg", "成功"}, {"data", ""}});
    }
    // The sign-in screen, then the code screen its button opens.
    template <class Screen>
    std::shared_ptr<Screen> openFromSignIn(const std::string& button) {
        // Returns nullptr when sign-in cannot be opened, or through visible<Screen>() when the top
        // screen is of another type, so callers ASSERT_TRUE the result.
        if (!openSignIn())
            return nullptr;
        tapButton(button);
        finishTransitions();
        return visible<Screen>();
    }
    std::shared_ptr<ui::TextField> field(const std::string& placeholder) {
        return findField(placeholder);
    }
    std::shared_ptr<ui::Button> sendButton(VCodeBaseVC& screen) {
        return screen.uiCaptcahBtn.lock();
    }
    // What the user sees where the send button sits: the button's title or the seconds left.
    std::string codeCorner(VCodeBaseVC& screen) {
        // Returns "button" when only the button shows, the label's text when only the label shows,
        // and "mixed" for both or neither, so an overlap fails any comparison.
        auto button = screen.uiCaptcahBtn.lock();
        auto label = screen.uiCountDown.lock();
        if (!button->isHidden() && label->isHidden())
            return "button";
        if (button->isHidden() && !label->isHidden())
            return label->text();
        return "mixed";
    }
    // The field is emptied first so typed text does not append to an earlier number; calls is the
    // total send_vcode count to wait for, so a second send passes 2.
    bool sendCode(const std::string& mobile, std::size_t calls = 1) {
        auto phone = field("手机号码");
        phone->setText("");
        typeText(phone, mobile);
        tapButton("获取验证码");
        return waitForAnswer("send_vcode", calls);
    }
    // Searches the whole overlay history for a Success entry with exactly this text, wherever it
    // falls.
    bool showedSuccess(const std::string& text) const {
        const auto& h = overlayHistory();
        return std::find(h.begin(), h.end(), ui::ProgressOverlay::Entry{Kind::Success, text}) !=
               h.end();
    }
    void fillCode(const std::string& mobile, const std::string& code) {
        field("手机号码")->setText(mobile);
        field("验证码")->setText(code);
    }
};

TEST_F(VCodeTest, ChecksComeInOrderWithTheirMessagesAndSendNothing) {
    struct Case {
        const char* button;
        const char* phone;
        const char* code;
        const char* message;
    };
    // Rows run in check order: empty phone, 10 or 12 digits, a letter; then for the next-step
    // button the phone again before the code (empty, 5 or 7 digits, a letter). Messages are
    // compared byte for byte as shown.
    const Case cases[] = {
        {"获取验证码", "", "", "请输入手机号码"},
        {"获取验证码", "1380000122", "", "请输入正确的手机号码"},
        {"获取验证码", "138000012270", "", "请输入正确的手机号码"},
        {"获取验证码", "1380000122a", "", "请输入正确的手机号码"},
        {"下一步", "", "123456", "请输入手机号码"},
        {"下一步", "1380000122", "123456", "请输入正确的手机号码"},
        {"下一步", "13800001227", "", "请输入验证码"},
        {"下一步", "13800001227", "12345", "请输正确的入验证码"},
        {"下一步", "13800001227", "1234567", "请输正确的入验证码"},
        {"下一步", "13800001227", "12345a", "请输正确的入验证码"},
    };
    auto screen = openFromSignIn<RegisterVC>("注册");
    ASSERT_TRUE(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.phone + "/" + c.code);
        // Cleared so that comparing infos() with a one-element vector proves each tap showed
        // exactly one message.
        clearMessages();
        // Set as pasted text would arrive, past the fields' own filters.
        fillCode(c.phone, c.code);
        ASSERT_TRUE(tapButton(c.button));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(visible<RegisterVC>(), screen);
    }
    // No check passed, so neither the send nor the verify request may have gone out.
    EXPECT_EQ(server.requestCount("send_vcode"), 0u);
    EXPECT_EQ(server.requestCount("verify_vcode"), 0u);
}

TEST_F(VCodeTest, ACodeStartsAHundredSecondCountdownTickingEverySecond) {
    auto screen = openFromSignIn<RegisterVC>("注册");
    ASSERT_TRUE(screen);
    // A tick before any code is sent must leave the button showing.
    advance(1);
    EXPECT_EQ(codeCorner(*screen), "button");
    ASSERT_TRUE(sendCode("13700001111"));
    // Registration adds reg=1 to the send request; recovery below sends the mobile alone.
    EXPECT_EQ(server.lastRequest("send_vcode")->queryItems,
              (StubServer::Pairs{{"mobile", "13700001111"}, {"reg", "1"}}));
    EXPECT_TRUE(showedSuccess("发送验证码成功"));
    // Trace: 100 right after sending, 99 after one second, 1 after 99 seconds in all, and the
    // button again at 100 seconds.
    EXPECT_EQ(codeCorner(*screen), "100");
    advance(1);
    EXPECT_EQ(codeCorner(*screen), "99");
    advance(98);
    EXPECT_EQ(codeCorner(*screen), "1");
    advance(1);
    EXPECT_EQ(codeCorner(*screen), "button");
    // countDown holds the wall-clock end time while running (see the left computation below) and
    // -1 once no countdown is active.
    EXPECT_EQ(screen->countDown, -1);

    // The wall clock set forward ends a countdown at the next tick.
    ASSERT_TRUE(sendCode("13700001111", 2));
    EXPECT_EQ(codeCorner(*screen), "100");
    // Moving the wall clock 500 seconds ahead puts it past the end time, so the next tick ends the
    // countdown early.
    clock->setWallSeconds(clock->wallSeconds() + 500);
    advance(1);
    EXPECT_EQ(codeCorner(*screen), "button");
}

TEST_F(VCodeTest, AFailedAnswerKeepsTheFieldsAndStartsNoCountdown) {
    struct Case {
        const char* name;
        const char* method;
        const char* button;
    };
    const Case cases[] = {
        {"send", "send_vcode", "获取验证码"},
        {"verify", "verify_vcode", "下一步"},
    };
    auto screen = openFromSignIn<ForgetPwdVC>("忘记密码");
    ASSERT_TRUE(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        // A status of -3 is a failure whose msg must appear as the only info message.
        server.answer(c.method, {{"status", -3}, {"msg", "验证码错误"}});
        fillCode("13800001227", "123456");
        ASSERT_TRUE(tapButton(c.button));
        ASSERT_TRUE(waitForAnswer(c.method));
        // One tick is let through so that a countdown, if one had wrongly started, would show in
        // the corner.
        advance(1);
        EXPECT_EQ(infos(), std::vector<std::string>{"验证码错误"});
        EXPECT_EQ(visible<ForgetPwdVC>(), screen);
        EXPECT_EQ(field("手机号码")->text(), "13800001227");
        EXPECT_EQ(field("验证码")->text(), "123456");
        EXPECT_EQ(codeCorner(*screen), "button");
    }
}

TEST_F(VCodeTest, ALeftScreenIsFreedAndItsTickStops) {
    std::weak_ptr<RegisterVC> weak;
    std::size_t timersBefore = 0;
    {
        // Timers are counted before the screen opens; the strong reference ends with this block,
        // so only the navigation stack holds the screen.
        timersBefore = foundation::RunLoop::main().timerCount();
        auto screen = openFromSignIn<RegisterVC>("注册");
        ASSERT_TRUE(screen);
        weak = screen;
        ASSERT_TRUE(sendCode("13700001111"));
        EXPECT_EQ(codeCorner(*screen), "100");
    }
    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    // After going back, two ticks are run so that any timer still tied to the screen would fire.
    advance(2);
    EXPECT_TRUE(weak.expired());
    // Not above the starting count means the countdown's timer was removed with the screen.
    EXPECT_LE(foundation::RunLoop::main().timerCount(), timersBefore);
}

TEST_F(VCodeTest, TheCountdownGoesOnFromWhereItIsWhenTheScreenComesBack) {
    auto screen = openFromSignIn<RegisterVC>("注册");
    ASSERT_TRUE(sendCode("13700001111"));
    fillCode("13700001111", "123456");
    ASSERT_TRUE(tapButton("下一步"));
    ASSERT_TRUE(waitForAnswer("verify_vcode"));
    ASSERT_TRUE(visible<RegSetPwdVC>());
    // Covering the screen with the next step must stop its timer, not merely hide it.
    EXPECT_FALSE(screen->timer) << "no tick while the screen is covered";
    advance(30);
    goBack();
    ASSERT_EQ(visible<RegisterVC>(), screen);
    // Shown at once, from the time left (the transitions took a little of it too).
    const auto left = screen->countDown - clock->wallSeconds();
    EXPECT_LE(left, 70);
    EXPECT_GE(left, 65);
    // The label must show the remaining seconds as soon as the screen is back, without waiting for
    // a tick.
    EXPECT_EQ(codeCorner(*screen), std::to_string(left));
    advance(1);
    EXPECT_EQ(codeCorner(*screen), std::to_string(left - 1));
}

TEST_F(VCodeTest, RegistrationVerifiesTheCodeThenRegistersTheDigestAndReturnsToSignIn) {
    auto login = openSignIn();
    // The name typed at sign-in is checked at the end to survive the whole registration.
    typeText(nameField(), "someone");
    ASSERT_TRUE(tapButton("注册"));
    finishTransitions();
    ASSERT_TRUE(visible<RegisterVC>());
    fillCode("13700001111", "654321");
    ASSERT_TRUE(tapButton("下一步"));
    ASSERT_TRUE(waitForAnswer("verify_vcode"));
    EXPECT_EQ(server.lastRequest("verify_vcode")->queryItems,
              (StubServer::Pairs{{"mobile", "13700001111"}, {"vcode", "654321"}}));
    auto step = visible<RegSetPwdVC>();
    ASSERT_TRUE(step);
    // The verified mobile and code are passed to the password step, which sends them again with
    // register.
    EXPECT_EQ(step->userStr, "13700001111");
    EXPECT_EQ(step->captchaStr, "654321");

    clearMessages();
    ASSERT_TRUE(tapButton("提交"));
    // An empty password is rejected on the screen, before any register request.
    EXPECT_EQ(infos(), std::vector<std::string>{"请输入密码"});
    EXPECT_EQ(server.requestCount("register"), 0u);

    auto pwd = field("请设置密码");
    ASSERT_TRUE(typeText(pwd, "newpass1"));
    auto toggle = find<ui::Switch>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(pwd->isSecureTextEntry());
    // Each switch state must set secure entry to match, ending with on (hidden text).
    for (bool on : {false, true}) {
        toggle->setOn(on);
        toggle->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(pwd->isSecureTextEntry(), on);
    }
    ASSERT_TRUE(tapButton("提交"));
    ASSERT_TRUE(waitForAnswer("register"));
    // The password is sent as pwdDigest of the typed text, never as the text itself.
    EXPECT_EQ(server.lastRequest("register")->queryItems,
              (StubServer::Pairs{
                  {"mobile", "13700001111"}, {"vcode", "654321"}, {"pwd", pwdDigest("newpass1")}}));
    EXPECT_TRUE(showedSuccess("注册成功"));
    EXPECT_EQ(visible<LoginVC>(), login);
    EXPECT_EQ(nameField()->text(), "someone");
    // Registration returns to the same sign-in screen without storing a user key, so it does not
    // sign the user in.
    EXPECT_EQ(getComObj()->userKey(), std::nullopt);
}

TEST_F(VCodeTest, RecoverySendsNoRegFlagAndResetsThePassword) {
    auto login = openSignIn();
    ASSERT_TRUE(tapButton("忘记密码"));
    finishTransitions();
    ASSERT_TRUE(visible<ForgetPwdVC>());
    ASSERT_TRUE(sendCode("13800001227"));
    // Recovery's send request carries only the mobile, with no reg item.
    EXPECT_EQ(server.lastRequest("send_vcode")->queryItems,
              (StubServer::Pairs{{"mobile", "13800001227"}}));
    fillCode("13800001227", "111222");
    ASSERT_TRUE(tapButton("下一步"));
    ASSERT_TRUE(waitForAnswer("verify_vcode"));
    ASSERT_TRUE(visible<ChangePwdVC>());
    ASSERT_TRUE(typeText(field("请设置密码"), "fresh-pw"));
    ASSERT_TRUE(tapButton("提交"));
    ASSERT_TRUE(waitForAnswer("reset_password"));
    // Reset sends the same three items as registration: mobile, code and password digest.
    EXPECT_EQ(server.lastRequest("reset_password")->queryItems,
              (StubServer::Pairs{
                  {"mobile", "13800001227"}, {"vcode", "111222"}, {"pwd", pwdDigest("fresh-pw")}}));
    EXPECT_EQ(visible<LoginVC>(), login);
}

TEST_F(VCodeTest, TheServiceRulesOpenFromRegistration) {
    ASSERT_TRUE(openFromSignIn<RegisterVC>("注册"));
    ASSERT_TRUE(tapButton("注册即表示同意《服务条款》"));
    finishTransitions();
    auto rules = visible<AgrInfoVC>();
    ASSERT_TRUE(rules);
    auto request = rules->uiWebView.lock()->request();
    ASSERT_TRUE(request);
    // The rules page loads a fixed path under the server origin.
    EXPECT_EQ(request->url, server.origin() + "/dovrel/web/sevRules.html");
    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    EXPECT_TRUE(visible<RegisterVC>());
}

}  // namespace
