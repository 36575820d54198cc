#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A detail row of an icon, a title with a line of detail under it, and an action text (the
// venue's name and address). The screen fills it.
class GoodsDetailText2Cell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsDetailText2Cell> create();

    std::weak_ptr<ui::ImageView> uiIcon;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDetail;
    std::weak_ptr<ui::Label> uiActLabel;

    static double calcHeight(ui::TableView& tableView, const nlohmann::json& data);
    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    GoodsDetailText2Cell();
};
