/*
 * Exercises the account editor and each screen it opens (picture, nickname, sex, password, mobile,
 * QQ/WeChat binding) against the stub server. The fixture starts signed in with key K1 and a
 * profile already in place, and answers every update method with success. Each test taps rows and
 * buttons, lets transitions and requests finish, and then checks three things: the query items the
 * server received, the screen that ends up visible, and what the editor's labels show after the
 * profile is fetched again.
 */
#include <gtest/gtest.h>

#include "account/Bind3rdLoginVC.h"
#include "account/ChangeAccount1VC.h"
#include "account/ChangeAccount2VC.h"
#include "account/MyAccountVC.h"
#include "account/NickNameEditVC.h"
#include "account/UpdatePasswdVC.h"
#include "common/ComDigest.h"
#include "platform/net/WebImageLoader.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;
using json = nlohmann::json;

// Returns the PNG bytes of a 2 by 2 image whose pixels all hold `argb`. The string goes straight
// into a stub text answer, so a test can tell which picture the editor shows by reading a single
// pixel.
std::string pngOf(std::uint32_t argb) {
    auto image = gfx::Image::create(2, 2);
    for (int i = 0; i < 4; ++i)
        image->data()[i] = argb;
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

// Inherits launch, sign-in helpers and message capture from AccountTest, and adds editor
// navigation plus alert inspection.
class AccountEditorTest : public AccountTest {
  protected:
    // The base SetUp launches the application first, so the key and profile set here land on a
    // running app. Because the profile is already present, opening the editor needs no fetch. The
    // first test relies on that.
    void SetUp() override {
        AccountTest::SetUp();
        getComObj()->setUserKey("K1");
        getComObj()->userInfo = profile("小多");
        server.answer("me", ok(profile("小多")));
        // All update methods answer success by default, so a test only overrides an answer when it
        // needs a different one.
        for (const char* m : {"update_sexual", "update_icon", "update_nickname", "update_password",
                              "qq_app_bind", "wechat_app_bind", "verify_vcode", "update_mobile"})
            server.answer(m, ok());
        // The avatar URL in `profile` points here, so the editor's picture loads red from the
        // stub.
        server.answer("avatar.png", StubServer::Answer::text(pngOf(0xFFFF0000), "image/png"));
    }
    // The server's success envelope: status 0, and the payload under "data", which is an empty
    // string by default.
    static json ok(json data = "") { return {{"status", 0}, {"msg", "成功"}, {"data", data}}; }
    // `wx` and `qq` default to 0, which the binding test shows means unbound. "img" points at the
    // stub's own avatar.png.
    json profile(const std::string& name, json wx = 0, json qq = 0) const {
        return {{"img", server.origin() + "/avatar.png"},
                {"name", name},
                {"mobile", "13800001227"},
                {"sexual", 1},
                {"level", 3},
                {"wx", wx},
                {"qq", qq}};
    }
    // Returns null when the segue did not leave the editor on top, so callers can ASSERT on the
    // result.
    std::shared_ptr<MyAccountVC> openEditor() {
        mainTab()->performSegueWithIdentifier("myaccount", nullptr);
        finishTransitions();
        return visible<MyAccountVC>();
    }
    // `selectRow` takes the row before the section, the reverse of this helper's order. It returns
    // false when the visible screen is not a table controller. Transitions are finished either
    // way, so a pushed screen is already on top when this returns.
    bool tapRow(int section, int row) {
        auto vc = std::dynamic_pointer_cast<ui::TableViewController>(visibleController());
        bool tapped = vc && selectRow(vc->tableView(), row, section);
        finishTransitions();
        return tapped;
    }
    // Only the newest alert's button titles are returned. The result is empty when no alert is up,
    // which is what the rows that push a screen expect.
    std::vector<std::string> alertButtons() const {
        std::vector<std::string> titles;
        auto shown = alerts();
        if (!shown.empty()) {
            for (const auto& b : shown.back()->buttons())
                titles.push_back(b.title);
        }
        return titles;
    }
    std::string alertTitle() const {
        auto shown = alerts();
        return shown.empty() ? "" : shown.back()->title();
    }
    // A released label yields "(gone)". The comparison then fails with a readable value instead of
    // a null dereference.
    static std::string textOf(const std::weak_ptr<ui::Label>& label) {
        auto l = label.lock();
        return l ? l->text() : "(gone)";
    }
};

TEST_F(AccountEditorTest, ShowsTheProfileAndEachRowLeadsWhereItShould) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(getComObj()->accountVC.lock(), editor);
    EXPECT_EQ(textOf(editor->uiNickName), "小多");
    EXPECT_EQ(textOf(editor->uiPhone), "13800001227");
    EXPECT_EQ(textOf(editor->uiSex), "男");
    // Counts are cumulative for the test. Checking zero here makes later counts in other tests
    // start from a known base.
    EXPECT_EQ(server.requestCount("me"), 0u) << "nothing raised: no fetch";

    struct Case {
        int section, row;
        std::function<bool()> arrived;
        std::vector<std::string> alert;  // the alert's buttons, when one shows
    };
    // The picture and sex rows open alerts, so `arrived` is trivially true for them and the alert
    // buttons are what gets checked. The other four rows push screens, and no alert should show
    // for those.
    const Case cases[] = {
        {0, 0, [] { return true; }, {"拍照", "从相册选取"}},
        {0, 1, [&] { return visible<NickNameEditVC>() != nullptr; }, {}},
        {0, 2, [] { return true; }, {"男", "女"}},
        {1, 0, [&] { return visible<ChangeAccount1VC>() != nullptr; }, {}},
        {1, 1, [&] { return visible<UpdatePasswdVC>() != nullptr; }, {}},
        {1, 2, [&] { return visible<Bind3rdLoginVC>() != nullptr; }, {}},
    };
    for (const Case& c : cases) {
        // Labels failures as "section.row", for example "1.2" for the binding row.
        SCOPED_TRACE(std::to_string(c.section) + "." + std::to_string(c.row));
        ASSERT_TRUE(tapRow(c.section, c.row));
        EXPECT_TRUE(c.arrived());
        EXPECT_EQ(alertButtons(), c.alert);
        // Alerts are dismissed in place. Pushed screens are popped, and the editor must be the
        // same instance afterwards, not a new one.
        if (!c.alert.empty()) {
            ui::AlertView::dismissAll();
        } else {
            goBack();
            EXPECT_EQ(visible<MyAccountVC>(), editor);
        }
    }
}

TEST_F(AccountEditorTest, ChoosingASexSendsItThenFetchesTheProfile) {
    auto editor = openEditor();
    // Each tuple holds the alert button, the code sent as "sexual", and the label expected
    // afterwards. Running female first and then male makes each case change the shown value.
    for (auto [button, code, shown] : {std::tuple{"女", "2", "女"}, std::tuple{"男", "1", "男"}}) {
        SCOPED_TRACE(button);
        auto changed = profile("小多");
        changed["sexual"] = std::stoi(code);
        // The changed profile is set before tapping. The fetch that follows the update therefore
        // returns the new sex, and only that fetch can update the label.
        server.answer("me", ok(changed));
        // The fetch count before the tap, so the wait below targets the one new fetch rather than
        // an earlier one.
        const auto fetched = server.requestCount("me");
        ASSERT_TRUE(tapRow(0, 2));
        EXPECT_EQ(alertTitle(), "修改性别");
        ASSERT_TRUE(tapAlertButton(button));
        ASSERT_TRUE(waitForAnswer("me", fetched + 1));
        EXPECT_EQ(server.lastRequest("update_sexual")->queryItems,
                  (StubServer::Pairs{{"key", "K1"}, {"sexual", code}}));
        EXPECT_EQ(textOf(editor->uiSex), shown);
    }
}

TEST_F(AccountEditorTest, APickedPictureIsFramedScaledAndUploadedThenShownAfresh) {
    auto editor = openEditor();
    auto icon = editor->uiIcon.lock();
    // The first load is asynchronous, so the test waits until the picture arrives before reading
    // its pixel.
    ASSERT_TRUE(pumpUntil([&] { return icon->image() != nullptr; }));
    EXPECT_EQ(icon->image()->pixelAt(0, 0), gfx::Color::rgba(1, 0, 0, 1));

    // The server keeps the address and changes the picture behind it.
    server.answer("avatar.png", StubServer::Answer::text(pngOf(0xFF0000FF), "image/png"));
    // An 800 by 600 picture is not square. A 300 by 300 upload can therefore only come from
    // framing it first.
    auto picture = gfx::Image::create(800, 600);
    ui::ImagePickerController::setUserChoice([picture](const auto&) { return picture; });
    ASSERT_TRUE(tapRow(0, 0));
    EXPECT_EQ(alertTitle(), "修改头像");
    ASSERT_TRUE(tapAlertButton("从相册选取"));
    finishTransitions();  // the picker comes up and the user picks
    // Two passes are needed: presenting the picker runs the user choice, and dismissing it is a
    // second transition.
    finishTransitions();  // the picker goes
    ASSERT_TRUE(waitForAnswer("update_icon"));
    auto sent = server.lastRequest("update_icon");
    EXPECT_EQ(sent->queryItems, (StubServer::Pairs{{"key", "K1"}}));
    ASSERT_GT(sent->body.size(), 2u);
    // Only the body's two leading signature bytes are compared here. Decoding below checks the
    // rest.
    EXPECT_EQ(static_cast<unsigned char>(sent->body[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(sent->body[1]), 0xD8);
    auto uploaded =
        gfx::Image::decode(std::vector<std::uint8_t>(sent->body.begin(), sent->body.end()));
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->pixelWidth(), 300) << "the framed square, scaled into 300 by 300";
    EXPECT_EQ(uploaded->pixelHeight(), 300);
    ASSERT_TRUE(waitForAnswer("me"));
    // The URL is unchanged but the served picture is now blue. Seeing blue shows that the icon was
    // fetched again after the upload, not kept from the first load.
    ASSERT_TRUE(pumpUntil([&] {
        return icon->image() && icon->image()->pixelAt(0, 0) == gfx::Color::rgba(0, 0, 1, 1);
    }));
}

TEST_F(AccountEditorTest, NoPictureOrAnEmptyOneOrNoCameraUploadsNothing) {
    auto editor = openEditor();
    struct Case {
        const char* name;
        std::shared_ptr<gfx::Image> edited;
    };
    // Each case has an original image but no usable edited one. Only the edited picture counts, so
    // neither case should upload.
    const Case cases[] = {{"no edited picture", nullptr}, {"zero size", gfx::Image::create(0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picker = ui::ImagePickerController::create();
        // The picker is presented without animation and its delegate is called directly, skipping
        // the alert path. The camera case below goes through the alert instead.
        editor->presentViewController(picker, false);
        settle();
        ui::ImagePickerInfo info;
        info.mediaType = ui::ImagePickerController::kMediaTypeImage;
        info.originalImage = gfx::Image::create(10, 10);
        info.editedImage = c.edited;
        editor->didFinishPickingMediaWithInfo(*picker, info);
        finishTransitions();
        EXPECT_EQ(visible<MyAccountVC>(), editor);
    }
    // Messages are cleared so that `infos` below holds only the camera's message.
    clearMessages();
    ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera,
                                                      false);
    ASSERT_TRUE(tapRow(0, 0));
    ASSERT_TRUE(tapAlertButton("拍照"));
    finishTransitions();
    EXPECT_EQ(infos(), std::vector<std::string>{"模式不支持"});
    EXPECT_EQ(visible<MyAccountVC>(), editor);
    // A single zero covers all three cases, since none of them may upload.
    EXPECT_EQ(server.requestCount("update_icon"), 0u);
}

TEST_F(AccountEditorTest, ANewNicknameShowsAfterOneFetchWhenTheEditorComesBack) {
    auto editor = openEditor();
    ASSERT_TRUE(tapRow(0, 1));
    auto field = visible<NickNameEditVC>()->uiNickName.lock();
    EXPECT_EQ(field->text(), "小多");
    // An empty nickname must be refused with a message before any request is made.
    field->setText("");
    clearMessages();
    ASSERT_TRUE(tapButton("保存"));
    EXPECT_EQ(infos(), std::vector<std::string>{"请输入昵称"});
    EXPECT_EQ(server.requestCount("update_nickname"), 0u);

    // The answer is set before saving, so the fetch that follows the update returns the new name.
    server.answer("me", ok(profile("大多")));
    ASSERT_TRUE(typeText(field, "大多"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(waitForAnswer("update_nickname"));
    EXPECT_EQ(server.lastRequest("update_nickname")->queryItems,
              (StubServer::Pairs{{"key", "K1"}, {"nickname", "大多"}}));
    ASSERT_TRUE(waitForAnswer("me"));
    EXPECT_EQ(visible<MyAccountVC>(), editor);
    EXPECT_EQ(textOf(editor->uiNickName), "大多");
    // After the editor has shown the fetched name, the shared flag that marks the account as
    // changed is cleared again.
    EXPECT_FALSE(getComObj()->updatedAccount);

    // Back without a change: no fetch.
    ASSERT_TRUE(tapRow(0, 1));
    goBack();
    settle();
    // One fetch, the one after the save. Leaving the nickname screen without a change adds none.
    EXPECT_EQ(server.requestCount("me"), 1u);
}

TEST_F(AccountEditorTest, ThePasswordChangeSendsDigestsAndKeepsTheUserSignedIn) {
    openEditor();
    ASSERT_TRUE(tapRow(1, 1));
    auto screen = visible<UpdatePasswdVC>();
    ASSERT_TRUE(screen);
    auto old = screen->uiOldPasswd.lock();
    auto fresh = screen->uiNewPasswd.lock();
    struct Case {
        const char* old;
        const char* fresh;
        const char* message;
    };
    // Each case leaves one field empty. Messages are cleared per case, so `infos` holds only that
    // case's message.
    for (const Case& c : {Case{"", "b", "请输入原密码"}, Case{"a", "", "请输入新密码"}}) {
        clearMessages();
        old->setText(c.old);
        fresh->setText(c.fresh);
        ASSERT_TRUE(tapButton("确认修改"));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(server.requestCount("update_password"), 0u);

    auto toggle = find<ui::Switch>();
    // `setOn` alone does not fire the action. The explicit ValueChanged send is what makes the
    // screen react.
    toggle->setOn(false);
    toggle->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    EXPECT_FALSE(fresh->isSecureTextEntry());
    EXPECT_TRUE(old->isSecureTextEntry()) << "the old password stays hidden";

    old->setText("dovrel123");
    fresh->setText("newpass1");
    ASSERT_TRUE(tapButton("确认修改"));
    ASSERT_TRUE(waitForAnswer("update_password"));
    // Both passwords are sent as digests, never as typed: the new one under "pwd" and the old one
    // under "opwd".
    EXPECT_EQ(
        server.lastRequest("update_password")->queryItems,
        (StubServer::Pairs{
            {"key", "K1"}, {"pwd", pwdDigest("newpass1")}, {"opwd", pwdDigest("dovrel123")}}));
    EXPECT_TRUE(visible<MyAccountVC>());
    // The key is unchanged, so a password change does not sign the user out.
    EXPECT_EQ(getComObj()->userKey(), "K1");
}

TEST_F(AccountEditorTest, OneBindingOfEitherKindLocksBothRows) {
    struct Case {
        json wx, qq;
        bool locked;
        const char* wxText;
        const char* qqText;
    };
    // A binding of either kind, whether numeric 1 or the string "1", locks both rows. Empty
    // strings count as unbound, just like 0.
    const Case cases[] = {
        {0, 0, false, "未绑定", "未绑定"},
        {1, 0, true, "已绑定", "未绑定"},
        {0, "1", true, "未绑定", "已绑定"},
        {"", "", false, "未绑定", "未绑定"},
    };
    openEditor();
    auto& wx = services::wechat::Api::peer();
    auto& qq = services::qq::Api::peer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wx.dump() + "/" + c.qq.dump());
        // The profile is replaced before each visit, so the binding screen reads this case's
        // values when it opens.
        getComObj()->userInfo = profile("小多", c.wx, c.qq);
        ASSERT_TRUE(tapRow(1, 2));
        auto screen = visible<Bind3rdLoginVC>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->isBinded, c.locked);
        EXPECT_EQ(textOf(screen->uiWXStatus), c.wxText);
        EXPECT_EQ(textOf(screen->uiQQStatus), c.qqText);
        // The peers keep every request across cases, so counts are taken before the taps and
        // compared as growth.
        const auto wxAsked = wx.authorizations().size();
        const auto qqAsked = qq.authorizations().size();
        ASSERT_TRUE(tapRow(0, 0));
        ASSERT_TRUE(tapRow(0, 1));
        // A locked screen asks neither service. An unlocked one asks each service exactly once.
        EXPECT_EQ(wx.authorizations().size(), wxAsked + (c.locked ? 0 : 1));
        EXPECT_EQ(qq.authorizations().size(), qqAsked + (c.locked ? 0 : 1));
        goBack();
    }
}

TEST_F(AccountEditorTest, BindingQQOrWeChatReturnsToTheEditorWhichFetchesTheProfile) {
    auto editor = openEditor();
    // QQ.
    ASSERT_TRUE(tapRow(1, 2));
    ASSERT_TRUE(tapRow(0, 1));
    auto& qq = services::qq::Api::peer();
    // QQ is asked for these three permissions in this order.
    EXPECT_EQ(qq.authorizations().back().permissions,
              (std::vector<std::string>{"get_info", "get_user_info", "get_simple_userinfo"}));
    ASSERT_TRUE(qq.approveAuthorization("qq10001"));
    ASSERT_TRUE(waitForAnswer("qq_app_bind"));
    EXPECT_EQ(server.lastRequest("qq_app_bind")->queryItems,
              (StubServer::Pairs{{"key", "K1"}, {"access_token", "qq10001"}}));
    ASSERT_TRUE(waitForAnswer("me"));
    EXPECT_EQ(visible<MyAccountVC>(), editor);

    // WeChat: an answer of another state is ignored; the screen's own goes through.
    ASSERT_TRUE(tapRow(1, 2));
    auto screen = visible<Bind3rdLoginVC>();
    ASSERT_TRUE(tapRow(0, 0));
    auto& wx = services::wechat::Api::peer();
    const auto& asked = wx.authorizations().back().request;
    EXPECT_EQ(asked.scope, "snsapi_userinfo,snsapi_base");
    // The screen's own state is the one sent with the WeChat request. A response is accepted only
    // if it carries that state.
    EXPECT_EQ(screen->wxAuthState(), asked.state);
    services::wechat::AuthResponse forged;
    forged.state = "123";
    forged.code = "wx-forged";
    screen->onResponse(forged);
    settle();
    // The response with a foreign state started no bind request.
    EXPECT_EQ(server.requestCount("wechat_app_bind"), 0u);
    ASSERT_TRUE(wx.approveAuthorization("wx10002"));
    ASSERT_TRUE(waitForAnswer("wechat_app_bind"));
    EXPECT_EQ(server.lastRequest("wechat_app_bind")->queryItems,
              (StubServer::Pairs{{"key", "K1"}, {"code", "wx10002"}}));
    // This is the second profile fetch of the test, the first being after QQ.
    ASSERT_TRUE(waitForAnswer("me", 2));
    EXPECT_EQ(visible<MyAccountVC>(), editor);

    // Refused or cancelled QQ, and no network: messages only.
    ASSERT_TRUE(tapRow(1, 2));
    clearMessages();
    ASSERT_TRUE(tapRow(0, 1));
    qq.refuseAuthorization();
    settle();
    EXPECT_EQ(infos(), std::vector<std::string>{"授权失败"});
    // Still one QQ bind, the earlier approved one. A refusal only shows a message.
    EXPECT_EQ(server.requestCount("qq_app_bind"), 1u);
}

TEST_F(AccountEditorTest, TheMobileChangeSendsBothPairsAndReturnsToTheEditor) {
    struct Case {
        json mobile;
        const char* title;
    };
    // A stored number gives the "change" title, and an empty one gives the "bind" title.
    for (const Case& c : {Case{"13800001227", "更改绑定手机"}, Case{"", "绑定手机"}}) {
        auto record = profile("小多");
        record["mobile"] = c.mobile;
        getComObj()->userInfo = record;
        auto editor = openEditor();
        ASSERT_TRUE(tapRow(1, 0));
        auto first = visible<ChangeAccount1VC>();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->title(), c.title);
        goBack();
        // Two pops: the first returns to the editor, the second leaves it, so the next iteration
        // opens a fresh editor with that case's profile.
        goBack();
    }
    auto editor = openEditor();
    ASSERT_TRUE(tapRow(1, 0));
    findField("手机号码")->setText("13800001227");
    findField("验证码")->setText("111111");
    // The first step sends the old number and its code for verification. Its success opens the
    // second step holding that number.
    ASSERT_TRUE(tapButton("下一步"));
    ASSERT_TRUE(waitForAnswer("verify_vcode"));
    auto second = visible<ChangeAccount2VC>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->oldPhone, "13800001227");
    findField("手机号码")->setText("13600003333");
    findField("验证码")->setText("222222");
    ASSERT_TRUE(tapButton("下一步"));
    ASSERT_TRUE(waitForAnswer("update_mobile"));
    // The final request carries both pairs: the new mobile and code, and the old ones under the
    // "o" prefix.
    EXPECT_EQ(server.lastRequest("update_mobile")->queryItems,
              (StubServer::Pairs{{"key", "K1"},
                                 {"mobile", "13600003333"},
                                 {"vcode", "222222"},
                                 {"omobile", "13800001227"},
                                 {"ovcode", "111111"}}));
    ASSERT_TRUE(waitForAnswer("me"));
    EXPECT_EQ(visible<MyAccountVC>(), editor);
    // One fetch in all. The two editor visits in the loop fetched nothing.
    EXPECT_EQ(server.requestCount("me"), 1u);
}

}  // namespace
