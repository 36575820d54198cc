/*
 * Shows a paid order as a read-only table of three sections: a head cell, then the order number,
 * payment type and payment time, then the settlement amounts. viewDidLoad reads the order type
 * from the shared current order record, builds metaData once and reloads the table. The table
 * callbacks then index metaData by section and row, so the counts they report match what
 * prepareData built. Each row is a dictionary whose "type" picks the cell class and whose "data"
 * fills it. cellForRowAtIndexPath casts each cell to decide which labels to fill.
 */
#include "order/OrderPayedVC.h"

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderCells.h"
#include "order/OrderHeadCell.h"
#include "order/OrderInfo.h"
#include "order/OrderTextCell.h"
#include "order/OrderTitleCell.h"
#include "platform/ui/NavigationController.h"

namespace {

// A heading row whose data is the bare title text, read back by cellForRowAtIndexPath with
// recordText(item, "data").
nlohmann::json payedTitleRow(const char* title) {
    return {{"type", "OrderTitleCell"}, {"data", title}};
}

// A caption and value row, read back as data.title and data.value.
nlohmann::json payedTextRow(const char* title, std::string value) {
    return {{"type", "OrderTextCell"}, {"data", {{"title", title}, {"value", std::move(value)}}}};
}

// Read again on every call, so the rows show whatever the shared order holds at the moment
// prepareData runs.
const nlohmann::json& payedRecord() {
    return getComObj()->curOrderInfo;
}

}  // namespace

std::shared_ptr<OrderPayedVC> OrderPayedVC::create() {
    return std::shared_ptr<OrderPayedVC>(new OrderPayedVC());
}

void OrderPayedVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    setTitle("订单详情");
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView()->setAllowsSelection(false);
    // Read before the table loads, because cellForRowAtIndexPath picks the head cell's movie or
    // performance fill from it.
    orderType = orderinfo::orderType(payedRecord());
    prepareData();
    tableView()->reloadData();
}

void OrderPayedVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void OrderPayedVC::prepareData() {
    // Built only in viewDidLoad, so later changes to the shared order stay hidden until
    // prepareData runs again.
    metaData = nlohmann::json::array({section1Data(), section2Data(), section3Data()});
}

nlohmann::json OrderPayedVC::section1Data() const {
    // The head row carries no data, so its height and fill get null data.
    return nlohmann::json::array({{{"type", "OrderHeadCell"}}});
}

nlohmann::json OrderPayedVC::section2Data() const {
    // The order number comes from the tapped list row (curOrderMetaInfo); the payment fields come
    // from the fetched order record.
    const auto& row = getComObj()->curOrderMetaInfo;
    return nlohmann::json::array({payedTitleRow("订单信息"),
                                  payedTextRow("订单号", recordText(row, "code")),
                                  payedTextRow("支付方式", recordText(payedRecord(), "paytype")),
                                  payedTextRow("付款时间", recordText(payedRecord(), "paytime"))});
}

nlohmann::json OrderPayedVC::section3Data() const {
    const auto& r = payedRecord();
    return nlohmann::json::array(
        {payedTitleRow("结算信息"), payedTextRow("商品金额", orderinfo::amountText(r, "price")),
         payedTextRow("优惠券/礼品券", "-" + orderinfo::amountText(r, "saveMoney")),
         payedTextRow("运费", orderinfo::amountText(r, "shipprice")),
         payedTextRow("订单金额", orderinfo::amountText(r, "payprice"))});
}

const nlohmann::json& OrderPayedVC::itemMetaFromIndexPath(const ui::IndexPath& path) const {
    // at() throws on a section or row outside metaData instead of reading past it.
    return metaData.at(path.section).at(path.row);
}

void OrderPayedVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// The scene's other button only goes back as well.
void OrderPayedVC::onPay(ui::Button& sender) {
    onBack(sender);
}

int OrderPayedVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return static_cast<int>(metaData.size());
}

int OrderPayedVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int section) {
    return static_cast<int>(metaData.at(section).size());
}

double OrderPayedVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    const auto& item = itemMetaFromIndexPath(path);
    // A row without "data" passes null, so the head row still gets a height.
    return orderCellHeight(item.value("type", ""), tableView,
                           item.contains("data") ? item["data"] : nlohmann::json());
}

std::shared_ptr<ui::TableViewCell> OrderPayedVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& path) {
    const auto& item = itemMetaFromIndexPath(path);
    const nlohmann::json data = item.contains("data") ? item["data"] : nlohmann::json();
    auto cell = orderCellFromXIB(item.value("type", ""), tableView);
    // Cells are told apart by class; a cell that none of the three branches matches is returned
    // unfilled.
    if (auto head = std::dynamic_pointer_cast<OrderHeadCell>(cell)) {
        if (orderType == 0)
            head->assginDataFromMovice();
        else
            head->assginDataFromPlay();
        // The target is given as a shared pointer from shared_from_this, so the controller must be
        // owned by a shared_ptr, which create() does.
        auto me = std::static_pointer_cast<OrderPayedVC>(shared_from_this());
        if (auto back = head->uiBackBtn.lock())
            back->addTarget(me, &OrderPayedVC::onBack, ui::ControlEvent::TouchUpInside);
    } else if (auto title = std::dynamic_pointer_cast<OrderTitleCell>(cell)) {
        if (auto label = title->uiTitle.lock())
            label->setText(recordText(item, "data"));
    } else if (auto text = std::dynamic_pointer_cast<OrderTextCell>(cell)) {
        if (auto label = text->uiTitle.lock())
            label->setText(recordText(data, "title"));
        if (auto label = text->uiValue.lock())
            label->setText(recordText(data, "value"));
    }
    return cell;
}
