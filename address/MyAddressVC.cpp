/*
 * Shows the user's delivery addresses, fetched again each time the list appears. Tapping a row
 * either opens the editor for that address or, in select mode, hands the record to the caller's
 * block and closes the list. The shared object carries the choice to the editor: curAddress is set
 * to the tapped record, or cleared to null for a new address, before the "myaddressdetail"
 * transition, and this is how the editor tells editing from adding. Rows are MyAddressCell
 * prototypes registered in loadView and filled from addrAry.
 */
#include "address/MyAddressVC.h"

#include "address/MyAddressCell.h"
#include "common/ComObj.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "request/ReqAddress.h"

namespace {

constexpr const char* kAddressListTitle = "收货地址";
constexpr const char* kAddressSelectTitle = "选择收货地址";
constexpr const char* kAddressAdd = "新增";

}  // namespace

std::shared_ptr<MyAddressVC> MyAddressVC::create() {
    return std::shared_ptr<MyAddressVC>(new MyAddressVC());
}

std::shared_ptr<MyAddressVC> MyAddressVC::self() {
    return std::static_pointer_cast<MyAddressVC>(shared_from_this());
}

std::shared_ptr<MyAddressVC> MyAddressVC::prepareSelect(ui::StoryboardSegue& segue,
                                                        AddrSelected handler) {
    // When the destination is of any other type, nothing is changed and none is returned.
    auto list = std::dynamic_pointer_cast<MyAddressVC>(segue.destinationViewController());
    if (!list)
        return nullptr;
    list->setSelectMode(true);
    list->setHandleAddrSelected(std::move(handler));
    return list;
}

void MyAddressVC::loadView() {
    ui::TableViewController::loadView();
    auto me = self();
    auto table = tableView();
    table->registerPrototype(MyAddressCell::kIdentifier, [] { return MyAddressCell::create(); });

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &MyAddressVC::onBack));
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create(kAddressAdd, me, &MyAddressVC::onNewAddress));
}

void MyAddressVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    const char* title = selectMode ? kAddressSelectTitle : kAddressListTitle;
    setTitle(title);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // This runs on every appearance, including the return from the editor, so a saved or deleted
    // address shows at once.
    reqAddress();
}

void MyAddressVC::reqAddress() {
    auto req = ReqAddrList::create();
    req->p->m_key = getComObj()->userKey();
    // The handlers hold the list weakly, so an answer that arrives after the list has closed is
    // dropped.
    std::weak_ptr<MyAddressVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            if (auto list = weak.lock())
                list->showAddresses(answer.value("data", nlohmann::json()));
        },
        [weak](nlohmann::json*) {
            // A failed refresh shows no rows rather than ones that may be gone.
            if (auto list = weak.lock())
                list->showAddresses(nlohmann::json());
        });
}

void MyAddressVC::showAddresses(nlohmann::json rows) {
    // Anything but an array is no addresses.
    addrAry = rows.is_array() ? std::move(rows) : nlohmann::json::array();
    if (auto table = tableView())
        table->reloadData();
}

void MyAddressVC::onNewAddress(ui::Button& /*sender*/) {
    // A null record tells the editor it is adding rather than editing.
    getComObj()->curAddress = nullptr;
    performSegueWithIdentifier("myaddressdetail", shared_from_this());
}

void MyAddressVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MyAddressVC::numberOfSectionsInTableView(ui::TableView&) {
    return 1;
}

int MyAddressVC::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(addrAry.size());
}

std::shared_ptr<ui::TableViewCell> MyAddressVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MyAddressCell>(
        tableView.dequeueReusableCellWithIdentifier(MyAddressCell::kIdentifier, indexPath));
    // Only rows inside addrAry are filled; the bound is checked again because the table may ask
    // for a row before it reloads.
    if (cell && indexPath.row < static_cast<int>(addrAry.size()))
        cell->assignData(tableView, addrAry[indexPath.row]);
    return cell;
}

double MyAddressVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MyAddressCell::kHeight;
}

void MyAddressVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                          const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(addrAry.size()))
        return;
    // The record is taken as a copy, so it stays whole even if addrAry changes while the handler
    // runs.
    const nlohmann::json address = addrAry[indexPath.row];
    if (selectMode) {
        // The list may be let go by the caller's block or by the pop.
        auto keep = self();
        if (handleAddrSelected)
            handleAddrSelected(address);
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    // The editor reads this record in its viewDidLoad to fill its fields and area.
    getComObj()->curAddress = address;
    performSegueWithIdentifier("myaddressdetail", shared_from_this());
}
