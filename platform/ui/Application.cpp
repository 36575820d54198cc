/*
 * Runs the single application object. launch builds the window from a storyboard, calls the
 * delegate and moves the state to Active. enterBackground, enterForeground and terminate each step
 * the state and tell the delegate before and after the change. Outgoing URLs are recorded and
 * answered by checking their scheme against a set of lower-cased schemes. Incoming URLs go to one
 * of the delegate's three entries. applicationMain ties these together and blocks in the main run
 * loop.
 */
#include "platform/ui/Application.h"

#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"

namespace ui {

namespace {
std::unique_ptr<Application>& applicationInstance() {
    static std::unique_ptr<Application> app;
    return app;
}

// An unparseable URL gives an empty scheme, which matches nothing unless an empty scheme was
// added.
std::string schemeOf(const std::string& url) {
    auto parsed = foundation::Url::parse(url);
    return parsed ? parsed->scheme : std::string();
}
}  // namespace

Application& Application::shared() {
    if (!applicationInstance())
        applicationInstance() = std::make_unique<Application>();
    return *applicationInstance();
}

void Application::resetShared() {
    applicationInstance() = std::make_unique<Application>();
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate,
                         std::shared_ptr<Storyboard> storyboard, const LaunchOptions& options) {
    delegate_ = std::move(delegate);
    storyboard_ = std::move(storyboard);
    // Without a storyboard no window is made here, and keyWindow then depends on the delegate
    // having set one.
    if (storyboard_) {
        window_ = Window::create();
        window_->setRootViewController(storyboard_->instantiateInitialViewController());
        if (delegate_)
            delegate_->setWindow(window_);
    }
    // The delegate's launch call runs while the state is Inactive; Active follows only after the
    // window is made key.
    state_ = State::Inactive;
    // With no delegate the launch counts as successful.
    bool launched = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
    if (auto window = keyWindow())
        window->makeKeyAndVisible();
    state_ = State::Active;
    if (delegate_)
        delegate_->didBecomeActive(*this);
    return launched;
}

// A window the delegate holds takes precedence over the one launch made.
std::shared_ptr<Window> Application::keyWindow() const {
    if (delegate_ && delegate_->window())
        return delegate_->window();
    return window_;
}

std::shared_ptr<ViewController> Application::visibleViewController() const {
    auto window = keyWindow();
    return window ? window->visibleViewController() : nullptr;
}

void Application::enterBackground() {
    // Only an Active application goes to the background, so repeated calls notify the delegate
    // once.
    if (state_ != State::Active)
        return;
    if (delegate_)
        delegate_->willResignActive(*this);
    state_ = State::Background;
    if (delegate_)
        delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (state_ != State::Background)
        return;
    if (delegate_)
        delegate_->willEnterForeground(*this);
    state_ = State::Active;
    if (delegate_)
        delegate_->didBecomeActive(*this);
}

void Application::terminate() {
    if (state_ == State::NotRunning)
        return;
    if (delegate_)
        delegate_->willTerminate(*this);
    state_ = State::NotRunning;
    // Stopping the main loop lets applicationMain's run return.
    foundation::RunLoop::main().stop();
}

bool Application::canOpenURL(const std::string& url) const {
    // addOpenableScheme stores schemes lower-cased, so "Tel" is kept as "tel"; the URL's scheme is
    // looked up exactly as parse returns it.
    return openableSchemes_.count(schemeOf(url)) != 0;
}

bool Application::openURL(const std::string& url) {
    // Every URL is recorded, including those no application takes.
    openedURLs_.push_back(url);
    return canOpenURL(url);
}

void Application::addOpenableScheme(const std::string& scheme) {
    std::string lower;
    for (char c : scheme)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    openableSchemes_.insert(lower);
}

bool Application::openIncomingURL(const std::string& url, const OpenURLOptions& options) {
    // The local copy keeps the delegate alive through its call even if delegate_ is replaced
    // meanwhile; with no delegate the answer is false.
    auto keep = delegate_;
    return keep && keep->openURL(*this, url, options);
}

bool Application::openIncomingURL(const std::string& url, const std::string& sourceApplication,
                                  const std::any& annotation) {
    auto keep = delegate_;
    return keep && keep->openURL(*this, url, sourceApplication, annotation);
}

bool Application::handleIncomingURL(const std::string& url) {
    auto keep = delegate_;
    return keep && keep->handleOpenURL(*this, url);
}

int applicationMain(int, char**,
                    const std::function<std::shared_ptr<ApplicationDelegate>()>& delegateFactory,
                    std::shared_ptr<Storyboard> storyboard) {
    auto& app = Application::shared();
    // argc and argv are not used, a missing factory launches with no delegate, and the exit code
    // is 0 whatever launch returns.
    app.launch(delegateFactory ? delegateFactory() : nullptr, std::move(storyboard));
    foundation::RunLoop::main().run();
    return 0;
}

}  // namespace ui
