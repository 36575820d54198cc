/*
 * Drives the application in tests as a user would. The constructor points fresh defaults and
 * settings at the stub server, and gives the main loop a manual clock. launch() builds the
 * application. Each action then calls settle(), which runs the main loop's due work, so the next
 * look sees its effects. Finders search the visible screen's view and the navigation bar shown
 * above it. The destructor removes the application before clearing shared state.
 */
#include "tests/harness/AppHarness.h"

#include "app/AppDelegate.h"
#include "app/AppMain.h"
#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/support/ServiceLibraries.h"

namespace testsupport {

// The settings are reset before the server's host and port go into them, so the reset cannot wipe
// them; the loop gets the harness clock, so only advance() moves its time.
AppHarness::AppHarness() : clock(std::make_shared<foundation::ManualClock>()) {
    foundation::UserDefaults::resetStandard(folder.path());
    foundation::Settings::reset();
    foundation::Settings::shared().set(def::kSettingServerHost, server.host());
    foundation::Settings::shared().set(def::kSettingServerPort, std::to_string(server.port()));
    foundation::RunLoop::resetMain(clock);
    resetSharedState();
    // The home tab asks for its menu at launch: an empty one asks for nothing more. Tests of
    // the catalogue give their own.
    server.answer("content_menu", nlohmann::json::array());
}

// After the application goes, shared state is cleared, the main loop is reset without a clock, and
// the settings are reset last.
AppHarness::~AppHarness() {
    // The application first, so its screens go while the services they hold still exist.
    delegate_.reset();
    ui::Application::resetShared();
    resetSharedState();
    foundation::RunLoop::resetMain();
    foundation::Settings::reset();
}

// Runs from both the constructor and the destructor, so state left by an earlier test is gone
// before launch and none is carried to the next.
void AppHarness::resetSharedState() {
    ui::AlertView::dismissAll();
    ui::Application::resetShared();
    ui::ProgressOverlay::resetShared();
    ui::NibRegistry::resetShared();
    net::WebImageLoader::resetShared();
    resetServiceLibraries();
    resetComObj();
}

void AppHarness::launch() {
    // The delegate is held until the destructor, keeping the application alive for the whole test.
    delegate_ = launchApplication();
    settle();
}

std::shared_ptr<ui::Window> AppHarness::window() const {
    return ui::Application::shared().keyWindow();
}

std::shared_ptr<MainNavVC> AppHarness::mainNav() const {
    // The shared object holds only weak references, so this is null once the controller is gone.
    return getComObj()->mainNavVC.lock();
}

std::shared_ptr<MainTabVC> AppHarness::mainTab() const {
    return getComObj()->mainTabVC.lock();
}

std::shared_ptr<ui::ViewController> AppHarness::visibleController() const {
    return ui::Application::shared().visibleViewController();
}

std::shared_ptr<ui::View> AppHarness::screenView() const {
    auto vc = visibleController();
    return vc ? vc->view() : nullptr;
}

// `root` alone when given; otherwise the screen's view and then the shown navigation bar, skipping
// either when absent, so the list can be empty and every finder then returns nothing.
std::vector<std::shared_ptr<ui::View>> AppHarness::searchRoots(
    std::shared_ptr<ui::View> root) const {
    if (root)
        return {root};
    std::vector<std::shared_ptr<ui::View>> roots;
    if (auto screen = screenView())
        roots.push_back(screen);
    if (auto bar = navigationBar())
        roots.push_back(bar);
    return roots;
}

// Loop

void AppHarness::settle() {
    auto& loop = foundation::RunLoop::main();
    // Bounded, so a screen that keeps deferring work cannot hang a test.
    for (int pass = 0; pass < 1000 && loop.hasDueWork(); ++pass)
        loop.runDue();
}

void AppHarness::advance(double seconds) {
    foundation::RunLoop::main().advance(seconds);
    settle();
}

std::vector<std::string> AppHarness::infos() const {
    std::vector<std::string> texts;
    // Keeps only the Info entries of the overlay history, in the order they were shown.
    for (const auto& e : overlayHistory()) {
        if (e.kind == ui::ProgressOverlay::Kind::Info)
            texts.push_back(e.text);
    }
    return texts;
}

bool AppHarness::waitForAnswer(const std::string& method, std::size_t calls) {
    // Both must hold: e.g. with calls = 2 the second request must have arrived, and the overlay
    // must no longer show Status, which marks the answer as handled.
    bool answered = pumpUntil([&] {
        return server.requestCount(method) >= calls &&
               overlay().kind() != ui::ProgressOverlay::Kind::Status;
    });
    // Runs even when the wait timed out; the result still reports whether the answer came.
    finishTransitions();
    return answered;
}

bool AppHarness::pumpUntil(const std::function<bool()>& done, double realLimit) {
    // Waits in real time up to realLimit; settles whether or not `done` was reached.
    bool reached = foundation::RunLoop::main().runUntil(done, realLimit);
    settle();
    return reached;
}

// Finding

std::shared_ptr<ui::View> AppHarness::findText(const std::string& text,
                                               std::shared_ptr<ui::View> root) const {
    // Roots are searched in order, so a match on the screen wins over one on the navigation bar.
    for (auto& where : searchRoots(std::move(root))) {
        for (auto& v : ViewSearch::withText(where, text)) {
            if (ViewSearch::isShown(*v))
                return v;
        }
    }
    return nullptr;
}

std::shared_ptr<ui::Button> AppHarness::findButton(const std::string& title,
                                                   std::shared_ptr<ui::View> root) const {
    // Exact title match; the first shown button in search order.
    for (auto& b : findAll<ui::Button>(std::move(root))) {
        if (b->currentTitle() == title)
            return b;
    }
    return nullptr;
}

std::shared_ptr<ui::TextField> AppHarness::findField(const std::string& placeholder,
                                                     std::shared_ptr<ui::View> root) const {
    for (auto& f : findAll<ui::TextField>(std::move(root))) {
        if (f->placeholder() == placeholder)
            return f;
    }
    return nullptr;
}

std::vector<std::string> AppHarness::shownTexts(std::shared_ptr<ui::View> root) const {
    std::vector<std::string> texts;
    for (auto& where : searchRoots(std::move(root))) {
        for (auto& v : ViewSearch::all(where, [](auto&) { return true; })) {
            auto text = ViewSearch::textOf(*v);
            // Views with empty text are skipped, as are views that are not shown.
            if (!text.empty() && ViewSearch::isShown(*v))
                texts.push_back(text);
        }
    }
    return texts;
}

// Acting

bool AppHarness::tap(const std::shared_ptr<ui::View>& view) {
    // A null view gives false without any tap, but the loop is still settled.
    bool reached = view && ui::UserInput::tap(view);
    settle();
    return reached;
}

bool AppHarness::tapText(const std::string& text) {
    return tap(findText(text));
}

bool AppHarness::typeText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
    bool taken = field && ui::UserInput::typeText(field, text);
    settle();
    return taken;
}

bool AppHarness::typeText(const std::shared_ptr<ui::TextView>& view, const std::string& text) {
    bool taken = view && ui::UserInput::typeText(view, text);
    settle();
    return taken;
}

bool AppHarness::selectRow(const std::shared_ptr<ui::TableView>& table, int row, int section) {
    bool selected = table && table->simulateTapOnRow(ui::IndexPath::forRow(row, section));
    settle();
    return selected;
}

void AppHarness::pullToRefresh(const std::shared_ptr<ui::TableView>& table) {
    if (table)
        table->simulatePullToRefresh();
    settle();
}

void AppHarness::scrollBy(const std::shared_ptr<ui::ScrollView>& scrollView, double dy) {
    if (scrollView)
        scrollView->simulateDragBy(0, dy);
    settle();
}

bool AppHarness::tapTab(std::size_t index) {
    auto tabs = mainTab();
    // False without a tab controller or when index is past the last tab button.
    if (!tabs || index >= tabs->tabBar()->buttons().size())
        return false;
    return tap(tabs->tabBar()->buttons()[index]);
}

void AppHarness::goBack() {
    auto vc = visibleController();
    // Pops animated; without a navigation controller nothing pops, yet the clock still advances.
    if (auto nav = vc ? vc->navigationController() : nullptr)
        nav->popViewControllerAnimated(true);
    finishTransitions();
}

std::shared_ptr<ui::NavigationBar> AppHarness::navigationBar() const {
    auto vc = visibleController();
    auto nav = vc ? vc->navigationController() : nullptr;
    // Null when there is no navigation controller, or its bar is hidden or not shown.
    if (!nav || nav->isNavigationBarHidden() || !ViewSearch::isShown(*nav->navigationBar()))
        return nullptr;
    return nav->navigationBar();
}

std::string AppHarness::navigationBarTitle() const {
    auto bar = navigationBar();
    return bar ? bar->titleLabel()->text() : std::string();
}

bool AppHarness::tapNavigationBack() {
    auto bar = navigationBar();
    return bar && tap(bar->visibleBackControl());
}

bool AppHarness::tapAlertButton(const std::string& title) {
    for (auto& alert : ui::AlertView::shownAlerts()) {
        // The first shown alert that accepts the title takes the tap; the loop is settled only
        // then.
        if (alert->tapButton(title)) {
            settle();
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<ui::AlertView>> AppHarness::alerts() const {
    return ui::AlertView::shownAlerts();
}

// Incoming URLs

bool AppHarness::openURL(const std::string& url) {
    // Each of the three URL entries settles after the call, so the screens it opens are in place
    // before the result is returned.
    bool answer = ui::Application::shared().openIncomingURL(url, ui::OpenURLOptions{});
    settle();
    return answer;
}

bool AppHarness::openURLFromSource(const std::string& url, const std::string& sourceApplication) {
    bool answer = ui::Application::shared().openIncomingURL(url, sourceApplication);
    settle();
    return answer;
}

bool AppHarness::handleOpenURL(const std::string& url) {
    bool answer = ui::Application::shared().handleIncomingURL(url);
    settle();
    return answer;
}

}  // namespace testsupport
