/*
 * Declares the ticket row, which can only be made through create because its constructor is
 * private, with weak references to the image and labels that assignData fills.
 */
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A row of the electronic tickets.
class eTicketCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "eTicketCell";
    // 110 leaves a 10-point margin under both the 90-point picture at y 10 and the count label,
    // which ends at y 100.
    static constexpr double kHeight = 110;
    static std::shared_ptr<eTicketCell> create();

    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDesc;
    std::weak_ptr<ui::Label> uiShowInfo;
    std::weak_ptr<ui::Label> uiNumber;

    void assignData(const nlohmann::json& data);

  private:
    eTicketCell();
};
