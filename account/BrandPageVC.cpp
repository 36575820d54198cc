/*
 * Puts a web view filling the screen into the view in loadView, then loads the page's address into
 * it in viewDidLoad. The address is the shared web base followed by the path given at
 * construction, so a page such as "about.html?ver=V1.0%20Beta" keeps its query exactly as written.
 */
#include "account/BrandPageVC.h"

#include "common/ComDefine.h"
#include "platform/ui/NavigationController.h"

BrandPageVC::BrandPageVC(std::string title, std::string page) : page_(std::move(page)) {
    setTitle(std::move(title));
}

void BrandPageVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(
        std::static_pointer_cast<BrandPageVC>(shared_from_this()), &BrandPageVC::onBack));
    auto web = ui::WebView::create(root->bounds());
    web->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    root->addSubview(web);
    uiWebView = web;
}

void BrandPageVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto web = uiWebView.lock())
        web->loadRequest(ui::UrlRequest::requestWithUrl(pageAddress()));
}

std::string BrandPageVC::pageAddress() const {
    return def::webBaseAddress() + page_;
}

void BrandPageVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
