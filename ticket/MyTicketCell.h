#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A coupon of the coupons screen: its value (or the voucher label), name, lines and validity.
class MyTicketCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "MyTicketCell";
    static constexpr double kHeight = 100;
    static std::shared_ptr<MyTicketCell> create();

    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiDesc;
    std::weak_ptr<ui::Label> uiDate;

    void assignData(const nlohmann::json& data);
    // The value exact to the cent (7.5 yuan shows ￥7.5).
    void assignDiscountData(const nlohmann::json& data);
    void assignExchgData(const nlohmann::json& data);

  private:
    MyTicketCell();
};
