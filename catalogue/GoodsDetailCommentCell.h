#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// One comment: the writer's round picture and name, the date and the text.
class GoodsDetailCommentCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsDetailCommentCell> create();

    std::weak_ptr<ui::ImageView> uiIcon;
    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiDate;
    std::weak_ptr<ui::Label> uiContent;

    static double calcHeight(ui::TableView& tableView, const nlohmann::json& data);
    // From a comment record: "img", "name", "msg", "date".
    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    GoodsDetailCommentCell();
};
