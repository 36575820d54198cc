/*
 * Builds a two-section static table whose cells carry tags, and routes a tapped row by its cell's
 * tag. The first two tags push the about and feedback scenes; the sign-out tag asks for
 * confirmation. Only the alert's second button signs out. It switches to the first tab and pops
 * this stack, then clears the key, profile and stored password from the shared state.
 */
#include "account/ConfigVC.h"

#include "app/MainTabVC.h"
#include "common/ComObj.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kConfigTitle = "设置";
constexpr double kConfigCellWidth = 375;

std::shared_ptr<ui::TableViewCell> configTaggedCell(const std::string& text, int tag, bool link) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kConfigCellWidth, 50});
    cell->textLabel()->setText(text);
    cell->setTag(tag);
    if (link)
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

}  // namespace

std::shared_ptr<ConfigVC> ConfigVC::create() {
    return std::shared_ptr<ConfigVC>(new ConfigVC());
}

void ConfigVC::loadView() {
    ui::StaticTableViewController::loadView();
    setTitle(kConfigTitle);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(
        std::static_pointer_cast<ConfigVC>(shared_from_this()), &ConfigVC::onBack));
    setStaticSections({
        {20,
         {configTaggedCell("关于我们", kTagAbout, true),
          configTaggedCell("意见反馈", kTagFeedback, true)}},
        {20, {configTaggedCell("退出登录", kTagLogout, false)}},
    });
}

void ConfigVC::viewWillAppear(bool animated) {
    ui::StaticTableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ConfigVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    // A missing cell maps to 0, which no tag uses, so that tap does nothing.
    switch (cell ? cell->tag() : 0) {
        case kTagAbout:
            performSegueWithIdentifier("about", shared_from_this());
            break;
        case kTagFeedback:
            performSegueWithIdentifier("feedback", shared_from_this());
            break;
        case kTagLogout:
            onLogout();
            break;
        default:
            break;
    }
}

void ConfigVC::onLogout() {
    std::weak_ptr<ConfigVC> weak = std::static_pointer_cast<ConfigVC>(shared_from_this());
    auto alert = ui::AlertView::create("是否确定退出？", "");
    alert->addButton("取消");
    // Weak, so an alert answered after the screen is gone signs nobody out.
    alert->addButton("确定", [weak] {
        if (auto screen = weak.lock())
            screen->signOut();
    });
    alert->show();
}

void ConfigVC::signOut() {
    auto* com = getComObj();
    // The first tab is chosen before the stack is popped, so that the "me" page does not come
    // into view on the way and fetch the profile with the key that is being dropped.
    if (auto tab = com->mainTabVC.lock())
        tab->setSelectedIndex(0);
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
    com->setUserKey(std::nullopt);
    com->userInfo = nullptr;
    com->setUserPwd(std::nullopt);
    // Marks the comment and favourite finds as out of date, as a sign-in also does.
    com->updatedFindComment = true;
    com->updatedFindFavourite = true;
}

void ConfigVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
