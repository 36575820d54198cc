/*
 * Makes a navigation stack with the given root, or an empty one when none is given, and records it
 * weakly in the shared state once its view loads.
 */
#include "account/LoginNavVC.h"

#include "common/ComObj.h"

std::shared_ptr<LoginNavVC> LoginNavVC::create(const std::shared_ptr<ui::ViewController>& root) {
    auto nav = std::shared_ptr<LoginNavVC>(new LoginNavVC());
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}

void LoginNavVC::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    getComObj()->loginNavVC = std::static_pointer_cast<LoginNavVC>(shared_from_this());
}
