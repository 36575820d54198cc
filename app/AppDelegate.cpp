/*
 * Sets up the outside services at launch and passes every incoming URL on to the payment, QQ and
 * WeChat handlers. Launch registers the WeChat app, starts the map manager with this delegate as
 * its listener, and styles the shared progress overlay with no success or info images. The three
 * open-URL entry points differ only in the log line they hand to passOpenURL, and each of them
 * answers true.
 */
#include "app/AppDelegate.h"

#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/map/Manager.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/ProgressOverlay.h"

namespace {

// Held for the whole process; nothing else reads it.
std::shared_ptr<services::map::Manager> g_mapManager;

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::create() {
    return std::shared_ptr<AppDelegate>(new AppDelegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& /*application*/,
                                                const ui::LaunchOptions& /*launchOptions*/) {
    services::wechat::Api::registerApp(def::kWeChatAppId, def::kWeChatAppDescription);

    g_mapManager = services::map::Manager::create();
    // weak_from_this works only because create hands out a shared_ptr; a failed start is logged
    // and launch goes on.
    bool started = g_mapManager->start(def::kMapKey, weak_from_this());
    if (!started)
        foundation::logLine("map manager failed to start");

    auto& overlay = ui::ProgressOverlay::shared();
    overlay.setBackgroundColor(gfx::Color::rgba(0.0, 0.0, 0.0, 0.8));
    overlay.setForegroundColor(gfx::Color::whiteColor());
    overlay.setSuccessImage(nullptr);
    overlay.setInfoImage(nullptr);

    return true;
}

bool AppDelegate::openURL(ui::Application& /*application*/, const std::string& url,
                          const ui::OpenURLOptions& /*options*/) {
    // Each entry point tags its log line with its own number, which tells which one delivered a
    // payment result.
    passOpenURL(url, "Alipay 回调1");
    return true;
}

bool AppDelegate::openURL(ui::Application& /*application*/, const std::string& url,
                          const std::string& /*sourceApplication*/,
                          const std::any& /*annotation*/) {
    passOpenURL(url, "Alipay 回调2");
    return true;
}

bool AppDelegate::handleOpenURL(ui::Application& /*application*/, const std::string& url) {
    passOpenURL(url, "Alipay 回调3");
    return true;
}

void AppDelegate::passOpenURL(const std::string& url, const std::string& alipayStandbyLine) {
    // The payment's own completion was given when it started; this only notes a stray result.
    services::alipay::PaymentService::defaultService().processOrderWithPaymentResult(
        url,
        [alipayStandbyLine](const nlohmann::json&) { foundation::logLine(alipayStandbyLine); });
    services::qq::Api::handleOpenURL(url);
    // WeChat results go to the delegate kept in the shared object.
    services::wechat::Api::handleOpenURL(url, getComObj()->wxDelegate);
}

void AppDelegate::networkStateReported(int code) {
    // Code 0 logs the connected line; any other code is logged with its number.
    if (code == 0)
        foundation::logLine("联网成功");
    else
        foundation::logLine("networkStateReported " + std::to_string(code));
}
