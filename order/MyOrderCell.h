#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A row of the order lists, from the nib "MyOrderCells".
class MyOrderCell : public ui::TableViewCell {
  public:
    static constexpr const char* kClassName = "MyOrderCell";
    static constexpr const char* kNib = "MyOrderCells";
    static std::shared_ptr<MyOrderCell> create();

    std::weak_ptr<ui::Label> uiOrderNO;
    std::weak_ptr<ui::Label> uiStatus;
    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiNumber;
    std::weak_ptr<ui::Label> uiUnitPrice;
    std::weak_ptr<ui::Label> uiSumPrice;

    // A free cell of the table, else the nib's; none when the nib holds no such cell.
    static std::shared_ptr<MyOrderCell> cellFromXIB(ui::TableView& table);
    static double calcHeight(ui::TableView& table);
    // An absent value shows nothing, never a placeholder text.
    void assginData(ui::TableView& table, const nlohmann::json& data);

  private:
    MyOrderCell();
};

// Registers the nib "MyOrderCells".
void registerMyOrderCellsNib();
