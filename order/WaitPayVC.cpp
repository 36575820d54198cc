/*
 * Runs the list of orders awaiting payment. viewDidLoad requests the user's orders, keeps only
 * rows whose status text equals the awaiting-payment string, and reloads the table. Tapping a row
 * fetches that order's details through orderrows, then segues to the payment screen, which is told
 * not to cancel the order on exit.
 */
#include "order/WaitPayVC.h"

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/MyOrderCell.h"
#include "order/OrderInfo.h"
#include "order/OrderPayVC.h"
#include "order/OrderRows.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqOrder.h"

namespace {
constexpr const char* kWaitPayTitle = "待付款";
constexpr const char* kWaitPayStatus = "待付款";
}  // namespace

std::shared_ptr<WaitPayVC> WaitPayVC::create() {
    return std::shared_ptr<WaitPayVC>(new WaitPayVC());
}

std::shared_ptr<WaitPayVC> WaitPayVC::self() {
    return std::static_pointer_cast<WaitPayVC>(shared_from_this());
}

void WaitPayVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    setTitle(kWaitPayTitle);
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(self(), &WaitPayVC::onBack));
    reqData();
}

void WaitPayVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void WaitPayVC::reqData() {
    auto req = ReqOrderList::create();
    req->p->m_key = getComObj()->userKey();
    // The weak capture lets a closed screen go away; a late answer then finds nothing to lock and
    // is dropped.
    std::weak_ptr<WaitPayVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // The list is rebuilt from scratch on each answer, so requesting again never
            // duplicates rows.
            screen->dataAry = nlohmann::json::array();
            const auto list = orderrows::listOf(answer);
            // An answer with no array leaves the list empty, and the table still reloads to show
            // that.
            if (list.is_array()) {
                for (const auto& row : list) {
                    if (recordText(row, "status") == kWaitPayStatus)
                        screen->dataAry.push_back(row);
                }
            }
            screen->tableView()->reloadData();
        },
        nullptr);
}

void WaitPayVC::reqOrderInfo(const nlohmann::json& row) {
    std::weak_ptr<WaitPayVC> weak = self();
    // The segue runs only after the details arrive and only if the screen still exists.
    orderrows::reqOrderInfo(row, [weak] {
        if (auto screen = weak.lock())
            screen->performSegueWithIdentifier("pay", screen);
    });
}

void WaitPayVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    // Other destinations are left untouched.
    if (auto pay = std::dynamic_pointer_cast<OrderPayVC>(segue.destinationViewController()))
        pay->cancelOrderOnExit = false;
}

void WaitPayVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int WaitPayVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return 1;
}

int WaitPayVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    return static_cast<int>(dataAry.size());
}

double WaitPayVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
    return MyOrderCell::calcHeight(tableView);
}

std::shared_ptr<ui::TableViewCell> WaitPayVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& path) {
    auto cell = MyOrderCell::cellFromXIB(tableView);
    // A row past the list gets the cell unfilled.
    if (cell && path.row < static_cast<int>(dataAry.size()))
        cell->assginData(tableView, dataAry[path.row]);
    return cell;
}

void WaitPayVC::didSelectRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath& path) {
    // Taps past the list start no request.
    if (path.row < static_cast<int>(dataAry.size()))
        reqOrderInfo(dataAry[path.row]);
}
