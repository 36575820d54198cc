/*
 * Sets up the device the application runs on, then launches it. The constructor resets the stored
 * defaults, loads the settings, applies the server and clock overrides from the options, and
 * optionally installs a manual clock; launch then starts the application. The destructor tears the
 * shared singletons down in a fixed order. Two static helpers serve scripts: one reads a sent SMS
 * code from the server's devtools endpoint, and the other reports whether any client is still
 * waiting on the network.
 */
#include "sim/AppSession.h"

#include <ctime>

#include "app/AppDelegate.h"
#include "app/AppMain.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/WebView.h"
#include "sim/LaunchOptions.h"
#include "sim/PaymentNotices.h"

namespace sim {

AppSession::AppSession(const LaunchOptions& options) {
    // The defaults must be reset before the settings load, because everything below reads from the
    // fresh data folder.
    foundation::UserDefaults::resetStandard(
        options.dataFolder ? *options.dataFolder : foundation::UserDefaults::defaultDataFolder());
    foundation::Settings::load(settingsFileOf(options));
    auto& settings = foundation::Settings::shared();
    // Command-line values override whatever the loaded settings file holds. The port is stored as
    // text.
    if (options.serverHost)
        settings.set(def::kSettingServerHost, *options.serverHost);
    if (options.serverPort)
        settings.set(def::kSettingServerPort, std::to_string(*options.serverPort));
    if (options.manualClock) {
        // Starts at the real date, so that dates on the screens read as today.
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>(
            static_cast<std::int64_t>(std::time(nullptr))));
    }
}

AppSession::~AppSession() {
    // The application first, so its screens go while the services they hold still exist.
    delegate_.reset();
    // Alerts and the shared UI objects go next. The run loop is reset last, so anything torn down
    // before it can still post to it.
    ui::AlertView::dismissAll();
    ui::Application::resetShared();
    ui::ProgressOverlay::resetShared();
    resetComObj();
    foundation::RunLoop::resetMain();
}

void AppSession::launch() {
    // The payment notices are installed before the application starts, so its first payment
    // request already finds them in place.
    installPaymentNotices();
    delegate_ = launchApplication();
}

std::optional<std::string> AppSession::lastSmsCode(const std::string& mobile) {
    std::string base = def::serverBaseAddress();
    // This drops as many characters from the end as kServerPath has, which leaves the host part.
    // The devtools path is then appended to that host part.
    base.resize(base.size() - std::string(def::kServerPath).size());
    auto client = net::HttpClient::create(base + "/dovrel/devtools/");
    bool done = false;
    std::optional<std::string> code;
    // The GET is asynchronous. Both the success callback and the error callback set done, which
    // ends the wait below.
    client->GET(
        "sms", {{"mobile", mobile}},
        [&](nlohmann::json& answer) {
            auto it = answer.find("code");
            // A missing code, a code that is not a string, an HTTP error or a 5-second timeout all
            // leave code empty.
            if (it != answer.end() && it->is_string())
                code = it->get<std::string>();
            done = true;
        },
        [&](const net::HttpError&) { done = true; });
    foundation::RunLoop::main().runUntil([&] { return done; }, 5.0);
    return code;
}

bool AppSession::networkBusy() {
    auto* com = getComObj();
    // A missing request object counts as having no pending requests.
    bool requests = com->reqObj && com->reqObj->operationQueue().operationCount() > 0;
    // Every other client too (the article body, pictures, the sign-in peers' calls).
    return requests || net::CurlTransport::inFlightCount() > 0 ||
           net::WebImageLoader::shared().pendingCount() > 0 || ui::WebView::loadingCount() > 0 ||
           paymentNoticePending();
}

}  // namespace sim
