/*
 * Builds the root navigation controller; when its view loads, it stores itself in the shared
 * getComObj() object as mainNavVC.
 */
#include "app/MainNavVC.h"

#include "common/ComObj.h"

std::shared_ptr<MainNavVC> MainNavVC::create(const std::shared_ptr<ui::ViewController>& root) {
    std::shared_ptr<MainNavVC> nav(new MainNavVC());
    // A null root leaves the stack empty; the root is set without animation.
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}

void MainNavVC::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    getComObj()->mainNavVC = std::static_pointer_cast<MainNavVC>(shared_from_this());
}

void MainNavVC::didReceiveMemoryWarning() {
    ui::NavigationController::didReceiveMemoryWarning();
}
