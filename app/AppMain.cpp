/*
 * Sets up the application's start: incoming URLs are forwarded to the application and the nibs are
 * registered before launch. The main storyboard then starts with an AppDelegate, either driven by
 * the caller (launchApplication) or run to the end by the main loop (appMain).
 */
#include "app/AppMain.h"

#include "app/AppDelegate.h"
#include "app/MainNibs.h"
#include "app/MainStoryboard.h"
#include "platform/foundation/Settings.h"
#include "platform/services/OpenUrlSink.h"
#include "platform/ui/Application.h"

void connectIncomingURLs() {
    // Each URL reaching the sink is opened with default options, and the handler returns what the
    // application's open call returns.
    services::OpenUrlSink::shared().setHandler([](const std::string& url) {
        return ui::Application::shared().openIncomingURL(url, ui::OpenURLOptions{});
    });
}

std::shared_ptr<AppDelegate> launchApplication() {
    connectIncomingURLs();
    registerMainNibs(ui::NibRegistry::shared());
    auto delegate = AppDelegate::create();
    ui::Application::shared().launch(delegate, createMainStoryboard());
    return delegate;
}

int appMain(int argc, char** argv) {
    // The server address and the secrets come from the settings file, not the binary.
    foundation::Settings::load(foundation::Settings::defaultFile());
    connectIncomingURLs();
    registerMainNibs(ui::NibRegistry::shared());
    return ui::applicationMain(
        argc, argv, [] { return AppDelegate::create(); }, createMainStoryboard());
}
