/*
 * The tab controller stores itself in the shared object as mainTabVC when its view loads, tints
 * its bar, requests location permission, and hides the navigation bar each time it appears. Its
 * transitions can carry a callback: the three-argument performSegueWithIdentifier stores it, the
 * two-argument form clears it, and prepareForSegue runs it with the segue so the caller can
 * configure the destination.
 */
#include "app/MainTabVC.h"

#include "common/ComObj.h"
#include "platform/graphics/Color.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<MainTabVC> MainTabVC::create() {
    return std::shared_ptr<MainTabVC>(new MainTabVC());
}

void MainTabVC::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    getComObj()->mainTabVC = std::static_pointer_cast<MainTabVC>(shared_from_this());

    tabBar()->setTintColor(gfx::Color::rgba(36 / 255.0, 188 / 255.0, 1.0, 1.0));

    // The prompt shows once; the position is read by the screens that need it.
    locManager = services::location::LocationManager::create();
    locManager->requestAlwaysAuthorization();
    locManager->startUpdatingLocation();
    locManager->stopUpdatingLocation();
}

void MainTabVC::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    // A missing navigation controller is skipped; otherwise its bar is hidden without animation
    // every time the tabs appear.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void MainTabVC::didReceiveMemoryWarning() {
    ui::TabBarController::didReceiveMemoryWarning();
}

void MainTabVC::performSegueWithIdentifier(const std::string& identifier,
                                           const ui::Sender& sender) {
    // Cleared so that a callback stored by an earlier block-form call does not run for this plain
    // transition.
    segueCallBack = nullptr;
    ui::TabBarController::performSegueWithIdentifier(identifier, sender);
}

void MainTabVC::performSegueWithIdentifier(const std::string& identifier, const ui::Sender& sender,
                                           SegueCallBack callback) {
    segueCallBack = std::move(callback);
    ui::TabBarController::performSegueWithIdentifier(identifier, sender);
}

void MainTabVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    // A copy, so a block that starts another block-form transition is not destroyed mid-call.
    if (auto callback = segueCallBack)
        callback(segue);
}
