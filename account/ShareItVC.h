#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/services/qq/SignIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ViewController.h"

// The share panel: sends the application's download page to a WeChat chat, the WeChat timeline,
// QQ or QZone. An overlay child of the screen that opens it; it removes itself after any choice.
class ShareItVC : public ui::ViewController {
  public:
    // A panel whose view comes from the nib "ShareItVC".
    static std::shared_ptr<ShareItVC> create();
    // The nib "ShareItVC": the dimmed cover, the sheet with the four targets and "取消".
    static void registerNib(ui::NibRegistry& nibs);
    std::string className() const override { return "ShareItVC"; }

    // Opens a fresh panel over the host, which owns it until it closes.
    static void showShareItVC(const std::shared_ptr<ui::ViewController>& host);

    std::shared_ptr<gfx::Image> iconImg;
    std::string titleStr;
    std::string descStr;
    std::string urlObj;
    // Makes the application known to the QQ library for the shares; never asked to authorise.
    std::shared_ptr<services::qq::SignIn> tencent;

    void viewDidLoad() override;

    // Actions.
    void onExit(ui::Button& sender);
    void onShareToWechat(ui::Button& sender);
    void onShareToWechatTimeLine(ui::Button& sender);
    void onShareToQQ(ui::Button& sender);
    void onShareToQQZone(ui::Button& sender);

    void shareToWeChat(int scene);
    void shareToQQ(bool zone);
    void shareDone();

  protected:
    ShareItVC() = default;
};
