#pragma once

// What every cell of the nib "OrderCells" shares: its class name is its reuse identifier, a
// table hands back a free one, otherwise a new one comes from the nib, and the class states its
// row height.

#include <memory>
#include <string>

#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

inline constexpr const char* kOrderCellsNib = "OrderCells";

// The first top-level object of the nib "OrderCells" that is a T; none when it holds none.
template <class T>
std::shared_ptr<T> loadOrderCell() {
    return ui::NibRegistry::shared().firstObjectOfClass<T>(kOrderCellsNib);
}

template <class Cell>
class OrderCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<Cell> cellFromXIB(ui::TableView& table) {
        if (auto reused = dequeue(table))
            return reused;
        return loadOrderCell<Cell>();
    }
    static double calcHeight(ui::TableView& /*table*/) { return Cell::kHeight; }

  protected:
    OrderCell() : ui::TableViewCell(Cell::kClassName, {0, 0, 375, Cell::kHeight}) {
        setSelectionStyle(SelectionStyle::None);
    }
    static std::shared_ptr<Cell> dequeue(ui::TableView& table) {
        return std::dynamic_pointer_cast<Cell>(
            table.dequeueReusableCellWithIdentifier(Cell::kClassName));
    }
};
