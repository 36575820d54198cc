/*
 * Declares the address list's row cell, which is made only through create and reaches its three
 * labels through weak handles that assignData fills from an address record.
 */
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A row of the address list: recipient, telephone and street address.
class MyAddressCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "MyAddressCell";
    static constexpr double kHeight = 72;
    static std::shared_ptr<MyAddressCell> create();

    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiPhone;
    std::weak_ptr<ui::Label> uiAddress;

    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    MyAddressCell();
};
