#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "common/ComTagView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The detail's head row: the item's picture, title, text and tags.
class GoodsDetailHeadCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsDetailHeadCell> create();

    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDesc;
    std::weak_ptr<ComTagView> uiTags;

    static double calcHeight(ui::TableView& tableView, const nlohmann::json& data);
    // From the detail record (null before it arrives).
    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    GoodsDetailHeadCell();
};
