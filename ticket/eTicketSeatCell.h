#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One seat of an electronic ticket: area, seat and price as the server wrote them.
class eTicketSeatCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "eTicketSeatCell";
    static std::shared_ptr<eTicketSeatCell> create();

    std::weak_ptr<ui::Label> uiArea;
    std::weak_ptr<ui::Label> uiSeat;
    std::weak_ptr<ui::Label> uiPrice;

    void assignData(const nlohmann::json& data);

  private:
    eTicketSeatCell();
};
