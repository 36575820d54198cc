#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A detail row of an icon and one line of text (time, price, telephone). The screen fills it.
class GoodsDetailText1Cell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsDetailText1Cell> create();

    std::weak_ptr<ui::ImageView> uiIcon;
    std::weak_ptr<ui::Label> uiTitle;

    static double calcHeight(ui::TableView& tableView, const nlohmann::json& data);
    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    GoodsDetailText1Cell();
};
