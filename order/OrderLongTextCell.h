#pragma once

#include <memory>
#include <string>

#include "order/OrderCell.h"
#include "platform/ui/Label.h"

// A multi-line text row (the pickup places), as high as its text.
class OrderLongTextCell : public OrderCell<OrderLongTextCell> {
  public:
    static constexpr const char* kClassName = "OrderLongTextCell";
    static constexpr double kHeight = 44;
    static constexpr double kFontSize = 14;
    static std::shared_ptr<OrderLongTextCell> create();

    std::weak_ptr<ui::Label> uiValue;

    void assginData(ui::TableView& table, const std::string& text);
    // The text measured in the table's width less 16 points, plus 24.
    static double calcHeight(ui::TableView& table, const std::string& text);

  private:
    OrderLongTextCell() = default;
};
