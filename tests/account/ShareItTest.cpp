/*
 * Tests the share panel by opening it over a host controller, tapping its buttons and checking
 * what the stub WeChat and QQ peers recorded and what the progress overlay showed. The fixture
 * opens the panel through the static showShareItVC, finds it among the host's child controllers
 * and keeps only a weak_ptr. That way an expired pointer shows the host let go of it. The tests
 * cover cancelling, each of the four targets, QQ not installed, and opening over a pushed screen
 * instead of the tab controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ShareItVC.h"
#include "common/ComDefine.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/harness/AppHarness.h"

namespace {

namespace wechat = services::wechat;
namespace qq = services::qq;

// Expected panel title and description; every share request must carry the same two strings.
constexpr const char* kTitle = "岚渡网";
constexpr const char* kDesc = "有关电影的、音乐的、戏剧的、吐槽的、有趣的……你都能找到！";

class ShareItTest : public testsupport::AppTest {
  protected:
    void SetUp() override { launch(); }

    // Opens the panel as the Find list does (over the tab controller) and keeps only a weak
    // reference, so the host is its only owner.
    std::weak_ptr<ShareItVC> openOver(const std::shared_ptr<ui::ViewController>& host) {
        // The panel is found among the host's children only after settle() has let it appear; if
        // no ShareItVC child is found, the empty weak_ptr is returned and reads as expired.
        ShareItVC::showShareItVC(host);
        settle();
        for (auto& child : host->childViewControllers()) {
            if (auto panel = std::dynamic_pointer_cast<ShareItVC>(child))
                return panel;
        }
        return {};
    }
    // Checks the host's child list, apart from expiry, so a panel still listed but otherwise
    // released would fail the tests.
    static bool hasPanel(const std::shared_ptr<ui::ViewController>& host) {
        for (auto& child : host->childViewControllers()) {
            if (std::dynamic_pointer_cast<ShareItVC>(child))
                return true;
        }
        return false;
    }
    // The button is looked up only inside the host's view, so a same-titled button on another
    // screen is never tapped.
    bool tapOn(const std::shared_ptr<ui::ViewController>& host, const std::string& title) {
        return tap(findButton(title, host->view()));
    }
    // The URL every target must send: the web base address with download.html and the from=share
    // query appended.
    std::string downloadPage() const { return def::webBaseAddress() + "download.html?from=share"; }
};

TEST_F(ShareItTest, OpensOverTheWholeTabControllerAndExitSendsNothing) {
    auto host = std::static_pointer_cast<ui::ViewController>(mainTab());
    auto panel = openOver(host);
    ASSERT_FALSE(panel.expired());
    {
        // The strong reference lives only in this block, so it is gone before the cancel tap and
        // the expiry check below sees the host's release alone.
        auto shown = panel.lock();
        // The last subview is the one drawn on top, so the panel must be added after everything
        // else in the host's view.
        EXPECT_EQ(host->view()->subviews().back(), shown->view()) << "topmost";
        // A frame equal to the tab controller's bounds means the panel also covers the tab bar.
        EXPECT_EQ(shown->view()->frame(), host->view()->bounds()) << "the tab bar is covered";
        EXPECT_EQ(shown->titleStr, kTitle);
        EXPECT_EQ(shown->descStr, kDesc);
        EXPECT_EQ(shown->urlObj, downloadPage());
        ASSERT_TRUE(shown->iconImg);
        ASSERT_TRUE(shown->tencent);
        EXPECT_EQ(shown->tencent->appId(), def::kQQAppId);
        EXPECT_EQ(mainTab()->viewControllers().size(), 3u) << "the panel is not a tab";
    }

    // Tapping the cancel title must close the panel and drop it; no share, and no "分享到" text, may
    // remain.
    ASSERT_TRUE(tapOn(host, "取消"));
    EXPECT_TRUE(panel.expired()) << "closed and let go";
    EXPECT_FALSE(hasText("分享到", host->view()));
    EXPECT_TRUE(wechat::Api::peer().shares().empty());
    EXPECT_TRUE(qq::Api::peer().shares().empty());
}

// Each target hands one message over and closes the panel at once, while the panel, owned only
// by its host, stays alive until its own action has returned.
TEST_F(ShareItTest, EachTargetSendsTheDownloadPageAndCloses) {
    // toWeChat picks the peer that must receive the share; scene is checked only for WeChat,
    // toZone and flag only for QQ.
    struct Case {
        const char* button;
        bool toWeChat;
        int scene;           // WeChat
        bool toZone;         // QQ
        std::uint32_t flag;  // QQ
    };
    const Case cases[] = {
        {"微信好友", true, wechat::kSceneChat, false, 0},
        {"朋友圈", true, wechat::kSceneTimeline, false, 0},
        {"QQ好友", false, 0, false, qq::kControlNone},
        {"QQ空间", false, 0, true, qq::kControlShareToZone},
    };
    auto icon = gfx::Image::named("岚渡App图标_180");
    ASSERT_TRUE(icon);
    auto host = std::static_pointer_cast<ui::ViewController>(mainTab());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Counts taken before each case, because shares pile up across iterations; each tap must
        // add exactly one to its own peer and none to the other.
        const auto wxBefore = wechat::Api::peer().shares().size();
        const auto qqBefore = qq::Api::peer().shares().size();
        // Cleared so the empty-history check sees only this case's overlay entries.
        overlay().clearHistory();
        auto panel = openOver(host);
        ASSERT_FALSE(panel.expired());
        ASSERT_TRUE(tapOn(host, c.button));
        EXPECT_TRUE(panel.expired());
        EXPECT_FALSE(hasPanel(host));
        EXPECT_TRUE(overlay().history().empty()) << "no message when the share goes out";

        if (c.toWeChat) {
            ASSERT_EQ(wechat::Api::peer().shares().size(), wxBefore + 1);
            EXPECT_EQ(qq::Api::peer().shares().size(), qqBefore);
            const auto& asked = wechat::Api::peer().shares().back();
            EXPECT_EQ(asked.appId, def::kWeChatAppId);
            EXPECT_EQ(asked.request.scene, c.scene);
            EXPECT_FALSE(asked.request.textOnly);
            EXPECT_EQ(asked.request.message.title, kTitle);
            EXPECT_EQ(asked.request.message.description, kDesc);
            EXPECT_EQ(asked.request.message.mediaObject.webpageUrl, downloadPage());
            auto thumb = asked.request.message.thumbImage;
            ASSERT_TRUE(thumb);
            // WeChat gets a thumbnail scaled to 150×150, while QQ below gets the full PNG bytes of
            // the same 180 icon.
            EXPECT_EQ(thumb->size(), (gfx::Size{150, 150})) << "the square icon fits the box";
        } else {
            ASSERT_EQ(qq::Api::peer().shares().size(), qqBefore + 1);
            EXPECT_EQ(wechat::Api::peer().shares().size(), wxBefore);
            const auto& asked = qq::Api::peer().shares().back();
            EXPECT_EQ(asked.appId, def::kQQAppId);
            EXPECT_EQ(asked.toZone, c.toZone);
            EXPECT_EQ(asked.news.controlFlag, c.flag);
            EXPECT_EQ(asked.news.url, downloadPage());
            EXPECT_EQ(asked.news.title, kTitle);
            EXPECT_EQ(asked.news.description, kDesc);
            EXPECT_EQ(asked.news.previewImageData, icon->pngData()) << "the icon, not scaled";
        }
    }
}

TEST_F(ShareItTest, WithoutQQBothQQTargetsSayItIsNotInstalledAndClose) {
    // With QQ reported as not installed, both QQ buttons must show one Info message, still close
    // the panel, and record no share.
    qq::Api::peer().setInstalled(false);
    auto host = std::static_pointer_cast<ui::ViewController>(mainTab());
    for (const char* button : {"QQ好友", "QQ空间"}) {
        SCOPED_TRACE(button);
        overlay().clearHistory();
        auto panel = openOver(host);
        ASSERT_TRUE(tapOn(host, button));
        EXPECT_TRUE(panel.expired());
        ASSERT_EQ(overlayHistory().size(), 1u);
        EXPECT_EQ(overlayHistory()[0].kind, ui::ProgressOverlay::Kind::Info);
        EXPECT_EQ(overlayHistory()[0].text, "QQ没有安装");
    }
    EXPECT_TRUE(qq::Api::peer().shares().empty());
}

TEST_F(ShareItTest, OverAPushedScreenItCoversThatScreen) {
    auto screen = ui::ViewController::create();
    mainNav()->pushViewController(screen, false);
    // The pushed screen must finish its transition before the panel opens over it, so the panel
    // becomes its child rather than the tab controller's.
    finishTransitions();
    auto panel = openOver(screen);
    ASSERT_FALSE(panel.expired());
    EXPECT_EQ(panel.lock()->view()->superview(), screen->view());
    EXPECT_EQ(panel.lock()->view()->frame(), screen->view()->bounds());
    ASSERT_TRUE(tapOn(screen, "朋友圈"));
    EXPECT_TRUE(panel.expired());
    // One share is expected because this test sends only the Moments share, which relies on the
    // WeChat peer starting the test with none.
    ASSERT_EQ(wechat::Api::peer().shares().size(), 1u);
}

}  // namespace
