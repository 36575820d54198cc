#include "account/BrandPageVC.h"

#include "common/ComDefine.h"
#include "common/NavBarView.h"
#include "platform/ui/NavigationController.h"

BrandPageVC::BrandPageVC(std::string title, std::string page) : page_(std::move(page)) {
    setTitle(std::move(title));
}

void BrandPageVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    bar_ = NavBarView::create(title());
    bar_->addBackButton()->addTarget(std::static_pointer_cast<BrandPageVC>(shared_from_this()),
                                     &BrandPageVC::onBack, ui::ControlEvent::TouchUpInside);
    root->addSubview(bar_);
    const gfx::Rect bounds = root->bounds();
    auto web = ui::WebView::create(
        {0, NavBarView::kHeight, bounds.width(), bounds.height() - NavBarView::kHeight});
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
