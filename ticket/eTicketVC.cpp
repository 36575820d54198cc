/*
 * Lists the user's electronic tickets. On load it sets the title and back button, registers the
 * row prototype and requests the list with the user's key. The reply replaces dataAry and reloads
 * the table. Tapping a row stores that record in the shared getComObj()->curETicket and then runs
 * the "eticketdetail" segue.
 */
#include "ticket/eTicketVC.h"

#include "common/ComObj.h"
#include "order/OrderRows.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAddress.h"
#include "ticket/eTicketCell.h"

std::shared_ptr<eTicketVC> eTicketVC::create() {
    // Uses plain new because the constructor is protected.
    return std::shared_ptr<eTicketVC>(new eTicketVC());
}

void eTicketVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    setTitle("电子票");
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(
        std::static_pointer_cast<eTicketVC>(shared_from_this()), &eTicketVC::onBack));
    // Registered before reqData so cellForRowAtIndexPath can dequeue eTicketCell rows once data
    // arrives.
    tableView()->registerPrototype(eTicketCell::kIdentifier, [] { return eTicketCell::create(); });
    reqData();
}

void eTicketVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void eTicketVC::reqData() {
    auto req = ReqCodeList::create();
    req->p->m_key = getComObj()->userKey();
    // The callback holds only a weak reference, so a pending request does not keep a popped screen
    // alive; a late reply then does nothing.
    std::weak_ptr<eTicketVC> weak = std::static_pointer_cast<eTicketVC>(shared_from_this());
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            auto list = orderrows::listOf(answer);
            // Any non-array result becomes an empty array, so the row count is zero and indexing
            // stays in range.
            screen->dataAry = list.is_array() ? std::move(list) : nlohmann::json::array();
            screen->tableView()->reloadData();
        },
        nullptr);
}

void eTicketVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int eTicketVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return 1;
}

int eTicketVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    return static_cast<int>(dataAry.size());
}

double eTicketVC::heightForRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath&) {
    // Every row uses the same fixed height.
    return eTicketCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> eTicketVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(eTicketCell::kIdentifier, path);
    // If the cast fails or the row is past the data, the dequeued cell is returned unfilled.
    if (auto ticket = std::dynamic_pointer_cast<eTicketCell>(cell);
        ticket && path.row < static_cast<int>(dataAry.size()))
        ticket->assignData(dataAry[path.row]);
    return cell;
}

void eTicketVC::didSelectRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath& path) {
    if (path.row >= static_cast<int>(dataAry.size()))
        return;
    // Must run before the segue so the shared current ticket already holds the tapped record.
    getComObj()->curETicket = dataAry[path.row];
    performSegueWithIdentifier("eticketdetail", shared_from_this());
}
