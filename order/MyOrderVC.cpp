/*
 * Order list screen: a menu of five status titles above a table. The first title picked fetches
 * every order of the user and keeps them in allDataAry. After that, each title only refilters that
 * list into dataAry on the device, and the table's data source reads dataAry. Tapping a row
 * fetches the order's details through orderrows::reqOrderInfo, stores the row as curOrderMetaInfo
 * and performs "payed" for finished orders, "pay" otherwise. Every callback holds the screen
 * weakly, so a closed screen ignores late answers.
 */
#include "order/MyOrderVC.h"

#include <vector>

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/MyOrderCell.h"
#include "order/OrderInfo.h"
#include "order/OrderRows.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqOrder.h"

namespace {

constexpr const char* kMyOrderTitle = "全部订单";
constexpr const char* kMenuAll = "全部";
constexpr const char* kStatusFinished = "已完成";
constexpr double kMyOrderMenuHeight = 40;

// Index order matches the menu items. Each title except the first is compared exactly with a row's
// "status", and the last one also picks the "payed" transition.
const std::vector<std::string>& menuTitles() {
    static const std::vector<std::string> list{kMenuAll, "待付款", "待发货", "待收获",
                                               kStatusFinished};
    return list;
}

}  // namespace

std::shared_ptr<MyOrderVC> MyOrderVC::create() {
    return std::shared_ptr<MyOrderVC>(new MyOrderVC());
}

std::shared_ptr<MyOrderVC> MyOrderVC::self() {
    return std::static_pointer_cast<MyOrderVC>(shared_from_this());
}

void MyOrderVC::loadView() {
    ui::ViewController::loadView();
    setTitle(kMyOrderTitle);
    auto root = view();
    const gfx::Rect bounds = root->bounds();
    auto me = self();
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &MyOrderVC::onBack));
    auto menu = HMenuView::create({0, 0, bounds.width(), kMyOrderMenuHeight});
    root->addSubview(menu);
    uiMenuView = menu;
    auto table = ui::TableView::create(
        {0, kMyOrderMenuHeight, bounds.width(), bounds.height() - kMyOrderMenuHeight});
    table->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);
    tableView = table;
}

void MyOrderVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto menu = uiMenuView.lock();
    // Without the menu no handler is set, so nothing is ever requested.
    if (!menu)
        return;
    menu->autoSelect = true;
    // Equal widths for the five titles. Example: width 375 gives 75 each.
    menu->cellWidth = view()->bounds().width() / static_cast<double>(menuTitles().size());
    std::weak_ptr<MyOrderVC> weak = self();
    menu->itemHandle = [weak](int index) {
        auto screen = weak.lock();
        // An index outside the title list is ignored.
        if (!screen || index < 0 || index >= static_cast<int>(menuTitles().size()))
            return;
        screen->actMenu = menuTitles()[index];
        screen->reqData(screen->actMenu);
    };
    menu->assignData(menuTitles());
}

void MyOrderVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void MyOrderVC::reqData(const std::string& title) {
    // Once a list has arrived, titles are filtered locally without another request. Until then,
    // each title starts its own request, and whichever answer arrives last sets both the list and
    // the title shown.
    if (allDataAry.is_array()) {
        filterStatus(title);
        return;
    }
    auto req = ReqOrderList::create();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MyOrderVC> weak = self();
    req->get(
        [weak, title](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // Data that is no list stays absent: the next title asks again.
            screen->allDataAry = orderrows::listOf(answer);
            screen->filterStatus(title);
        },
        nullptr);
}

void MyOrderVC::filterStatus(const std::string& title) {
    // Rebuilt from scratch each time, so an absent list shows an empty table.
    dataAry = nlohmann::json::array();
    if (allDataAry.is_array()) {
        for (const auto& row : allDataAry) {
            // The all title keeps every row. Any other keeps rows whose status text equals it
            // exactly.
            if (title == kMenuAll || recordText(row, "status") == title)
                dataAry.push_back(row);
        }
    }
    // Another title is another list: it starts at its top.
    if (auto table = tableView.lock()) {
        table->reloadData();
        table->setContentOffset(table->minimumContentOffset());
    }
}

void MyOrderVC::reqOrderInfo(const nlohmann::json& row) {
    std::weak_ptr<MyOrderVC> weak = self();
    // The row is captured by value, so it is still whole when the details answer arrives.
    orderrows::reqOrderInfo(row, [weak, row] {
        auto screen = weak.lock();
        if (!screen)
            return;
        // Stored in the shared ComObj before the transition.
        getComObj()->curOrderMetaInfo = row;
        screen->performSegueWithIdentifier(
            recordText(row, "status") == kStatusFinished ? "payed" : "pay", screen);
    });
}

void MyOrderVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MyOrderVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    return static_cast<int>(dataAry.size());
}

double MyOrderVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
    return MyOrderCell::calcHeight(tableView);
}

std::shared_ptr<ui::TableViewCell> MyOrderVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& path) {
    auto cell = MyOrderCell::cellFromXIB(tableView);
    // A row beyond dataAry leaves the cell unfilled rather than reading out of range.
    if (cell && path.row < static_cast<int>(dataAry.size()))
        cell->assginData(tableView, dataAry[path.row]);
    return cell;
}

void MyOrderVC::didSelectRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath& path) {
    // The same bound check guards taps on rows past the current list.
    if (path.row < static_cast<int>(dataAry.size()))
        reqOrderInfo(dataAry[path.row]);
}
