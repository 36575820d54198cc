/*
 * A share sheet that sends a fixed title, description, icon and download link to WeChat or QQ.
 * showShareItVC makes a panel, adds it as a child of the host and lays its view over the host's
 * whole bounds; the nib registered here builds that view and wires the four target buttons and
 * cancel to the panel. viewDidLoad fills the shared content fields, each share method reads them,
 * and every path, cancel included, ends in shareDone, which detaches the panel from the host.
 */
#include "account/ShareItVC.h"

#include "common/ComDefine.h"
#include "common/ComImage.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kShareIconName = "岚渡App图标_180";
constexpr const char* kShareTitle = "岚渡网";
constexpr const char* kShareDesc = "有关电影的、音乐的、戏剧的、吐槽的、有趣的……你都能找到！";
constexpr const char* kShareDownloadPage = "download.html?from=share";
constexpr const char* kShareQQNotInstalled = "QQ没有安装";
// Size handed to scaleImage for the WeChat thumbnail; the QQ preview uses the full icon's PNG data
// instead.
constexpr double kShareThumbBox = 150;

// Height of the white sheet, which is pinned to the bottom of the dimmed cover.
constexpr double kSharePanelHeight = 200;

}  // namespace

std::shared_ptr<ShareItVC> ShareItVC::create() {
    std::shared_ptr<ShareItVC> panel(new ShareItVC());
    panel->setNibName("ShareItVC");
    return panel;
}

void ShareItVC::showShareItVC(const std::shared_ptr<ui::ViewController>& host) {
    // With no host there is nothing to cover, so no panel is made.
    if (!host)
        return;
    auto panel = create();
    host->addChildViewController(panel);
    // The panel's view takes the host's full bounds so the dimmed cover blocks the whole host
    // screen.
    panel->view()->setFrame(host->view()->bounds());
    host->view()->addSubview(panel->view());
}

void ShareItVC::registerNib(ui::NibRegistry& nibs) {
    nibs.registerOwnedNib<ShareItVC>("ShareItVC", [](const std::shared_ptr<ShareItVC>& owner) {
        // The nib is sized to the window's default frame; the autoresizing masks below let the
        // sheet and its controls follow the real width.
        const gfx::Rect bounds = ui::Window::defaultFrame();
        auto root = ui::View::create(bounds);
        root->setBackgroundColor(gfx::Color::rgba(0, 0, 0, 0.4));

        auto sheet = ui::View::create(
            {0, bounds.height() - kSharePanelHeight, bounds.width(), kSharePanelHeight});
        sheet->setBackgroundColor(gfx::Color::whiteColor());
        sheet->setAutoresizingMask(ui::AutoresizingFlexibleWidth |
                                   ui::AutoresizingFlexibleTopMargin);
        root->addSubview(sheet);

        auto title = ui::Label::create({0, 12, bounds.width(), 24});
        title->setText("分享到");
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        sheet->addSubview(title);

        using Action = void (ShareItVC::*)(ui::Button&);
        const std::pair<const char*, Action> targets[] = {
            {"微信好友", &ShareItVC::onShareToWechat},
            {"朋友圈", &ShareItVC::onShareToWechatTimeLine},
            {"QQ好友", &ShareItVC::onShareToQQ},
            {"QQ空间", &ShareItVC::onShareToQQZone},
        };
        // Each target gets a quarter of the width, inset 6 on both sides; for a 375-wide window a
        // slot is 93.75, buttons are 81.75 wide and start at x 6, 99.75, 193.5 and 287.25.
        const double width = bounds.width() / 4;
        double x = 0;
        for (const auto& [text, action] : targets) {
            auto button = ui::Button::create({x + 6, 52, width - 12, 64});
            button->setTitle(text);
            button->setTitleColor(gfx::Color::rgb255(36, 188, 255));
            button->layer().borderColor = gfx::Color::rgb255(36, 188, 255);
            button->layer().borderWidth = 1;
            button->layer().cornerRadius = 6;
            button->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin |
                                        ui::AutoresizingFlexibleWidth |
                                        ui::AutoresizingFlexibleRightMargin);
            // The nib can be loaded without an owner; then the buttons are built but do nothing
            // when tapped.
            if (owner)
                button->addTarget(owner, action, ui::ControlEvent::TouchUpInside);
            sheet->addSubview(button);
            x += width;
        }

        auto cancel = ui::Button::create({20, 136, bounds.width() - 40, 44});
        cancel->setTitle("取消");
        cancel->setTitleColor(gfx::Color::whiteColor());
        cancel->setBackgroundColor(gfx::Color::rgb255(160, 160, 160));
        cancel->layer().cornerRadius = 4;
        cancel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        if (owner)
            cancel->addTarget(owner, &ShareItVC::onExit, ui::ControlEvent::TouchUpInside);
        sheet->addSubview(cancel);
        return ui::NibRegistry::Objects{root};
    });
}

void ShareItVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iconImg = gfx::Image::named(kShareIconName);
    titleStr = kShareTitle;
    descStr = kShareDesc;
    urlObj = def::webBaseAddress() + kShareDownloadPage;
    tencent = services::qq::SignIn::create(def::kQQAppId, {});
}

void ShareItVC::onExit(ui::Button& /*sender*/) {
    shareDone();
}

void ShareItVC::onShareToWechat(ui::Button& /*sender*/) {
    shareToWeChat(services::wechat::kSceneChat);
}

void ShareItVC::onShareToWechatTimeLine(ui::Button& /*sender*/) {
    shareToWeChat(services::wechat::kSceneTimeline);
}

void ShareItVC::onShareToQQ(ui::Button& /*sender*/) {
    shareToQQ(false);
}

void ShareItVC::onShareToQQZone(ui::Button& /*sender*/) {
    shareToQQ(true);
}

void ShareItVC::shareToWeChat(int scene) {
    auto thumb = scaleImage(iconImg, {kShareThumbBox, kShareThumbBox});

    services::wechat::MediaMessage message;
    message.title = titleStr;
    message.description = descStr;
    message.mediaObject.webpageUrl = urlObj;
    message.thumbImage = thumb;

    services::wechat::SendMessageRequest request;
    request.scene = scene;
    request.textOnly = false;
    request.message = std::move(message);
    // The send result is not checked: the panel closes whether or not WeChat took the message.
    services::wechat::Api::sendRequest(request);
    shareDone();
}

void ShareItVC::shareToQQ(bool zone) {
    auto news = std::make_shared<services::qq::NewsObject>();
    news->url = urlObj;
    news->title = titleStr;
    news->description = descStr;
    // Without an icon the QQ news goes out with no preview data.
    if (iconImg)
        news->previewImageData = iconImg->pngData();

    services::qq::SendRequest request{news};
    int result;
    if (zone) {
        // Only the QZone path sets the zone control flag before sending.
        news->controlFlag = services::qq::kControlShareToZone;
        result = services::qq::Api::sendToQZone(request);
    } else {
        result = services::qq::Api::sendToQQ(request);
    }
    // Only the not-installed result is reported to the user; any other result closes the panel
    // silently.
    if (result == services::qq::kSendNotInstalled)
        ui::ProgressOverlay::shared().showInfoWithStatus(kShareQQNotInstalled);
    shareDone();
}

void ShareItVC::shareDone() {
    // Removing the view and then the controller undoes both steps of showShareItVC, leaving the
    // host as it was.
    view()->removeFromSuperview();
    removeFromParentViewController();
}
