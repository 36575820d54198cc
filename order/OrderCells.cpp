/*
 * Maps each order cell class name to how that class makes and sizes its cell, so the order screens
 * can pick a cell from a row's "type" string alone. registerOrderCellsNib gives the nib
 * "OrderCells" one freshly created instance of each class. orderCellFromXIB and orderCellHeight
 * look the name up in a single table built on first use. Names missing from the table get no cell
 * and a 44-point height. The long-text cell is the one class whose height depends on the row's
 * data, so it is measured before the table is consulted.
 */
#include "order/OrderCells.h"

#include <functional>
#include <map>

#include "common/ComValue.h"
#include "order/OrderAddressCell.h"
#include "order/OrderAddressSelectCell.h"
#include "order/OrderAlipayPayCell.h"
#include "order/OrderDovrelPayCell.h"
#include "order/OrderETicketCell.h"
#include "order/OrderHeadCell.h"
#include "order/OrderLongTextCell.h"
#include "order/OrderNameInputCell.h"
#include "order/OrderPhoneInputCell.h"
#include "order/OrderSendTypeCell.h"
#include "order/OrderTextCell.h"
#include "order/OrderTitleCell.h"
#include "order/OrderWeChatPayCell.h"
#include "order/TicketSelectedCell.h"

namespace {

// A class's two static hooks, each taking the table the cell belongs to; an empty calcHeight means
// the class's height needs the row's data and is computed elsewhere.
struct Family {
    std::function<std::shared_ptr<ui::TableViewCell>(ui::TableView&)> cellFromXIB;
    std::function<double(ui::TableView&)> calcHeight;
};

// Wraps Cell::cellFromXIB and Cell::calcHeight in lambdas, so every listed class must provide both
// as statics taking a ui::TableView&.
template <class Cell>
Family familyOf() {
    return {[](ui::TableView& table) -> std::shared_ptr<ui::TableViewCell> {
                return Cell::cellFromXIB(table);
            },
            [](ui::TableView& table) { return Cell::calcHeight(table); }};
}

const std::map<std::string, Family>& families() {
    // A function-local static: built once on the first lookup and shared by every later call.
    static const std::map<std::string, Family> map{
        {OrderHeadCell::kClassName, familyOf<OrderHeadCell>()},
        {OrderTitleCell::kClassName, familyOf<OrderTitleCell>()},
        {OrderSendTypeCell::kClassName, familyOf<OrderSendTypeCell>()},
        {OrderNameInputCell::kClassName, familyOf<OrderNameInputCell>()},
        {OrderPhoneInputCell::kClassName, familyOf<OrderPhoneInputCell>()},
        {OrderAddressCell::kClassName, familyOf<OrderAddressCell>()},
        {OrderAddressSelectCell::kClassName, familyOf<OrderAddressSelectCell>()},
        {OrderTextCell::kClassName, familyOf<OrderTextCell>()},
        {OrderLongTextCell::kClassName,
         {[](ui::TableView& table) -> std::shared_ptr<ui::TableViewCell> {
              // The long-text entry leaves calcHeight empty because its calcHeight also needs the
              // text; orderCellHeight returns before reaching it.
              return OrderLongTextCell::cellFromXIB(table);
          },
          nullptr}},
        {OrderETicketCell::kClassName, familyOf<OrderETicketCell>()},
        {OrderDovrelPayCell::kClassName, familyOf<OrderDovrelPayCell>()},
        {OrderWeChatPayCell::kClassName, familyOf<OrderWeChatPayCell>()},
        {OrderAlipayPayCell::kClassName, familyOf<OrderAlipayPayCell>()},
    };
    return map;
}

}  // namespace

void registerOrderCellsNib() {
    ui::NibRegistry::shared().registerNib(
        kOrderCellsNib, []() -> std::vector<std::shared_ptr<ui::View>> {
            // TicketSelectedCell is in the nib but not in families(), so orderCellFromXIB returns
            // no cell for its name.
            return {OrderHeadCell::create(),          OrderTitleCell::create(),
                    OrderSendTypeCell::create(),      OrderNameInputCell::create(),
                    OrderPhoneInputCell::create(),    OrderAddressCell::create(),
                    OrderAddressSelectCell::create(), OrderTextCell::create(),
                    OrderLongTextCell::create(),      OrderETicketCell::create(),
                    OrderDovrelPayCell::create(),     OrderWeChatPayCell::create(),
                    OrderAlipayPayCell::create(),     TicketSelectedCell::create()};
        });
}

std::shared_ptr<ui::TableViewCell> orderCellFromXIB(const std::string& type, ui::TableView& table) {
    auto it = families().find(type);
    return it == families().end() ? nullptr : it->second.cellFromXIB(table);
}

double orderCellHeight(const std::string& type, ui::TableView& table, const nlohmann::json& data) {
    // This check must stay ahead of the lookup, since calling the long-text entry's empty
    // calcHeight would throw std::bad_function_call.
    if (type == OrderLongTextCell::kClassName)
        return OrderLongTextCell::calcHeight(table, textValue(data));
    auto it = families().find(type);
    return it == families().end() ? 44 : it->second.calcHeight(table);
}
