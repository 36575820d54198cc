#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A comment on the article: the writer's round picture, name, date and text; 48 high.
class FindDetailCommentCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<FindDetailCommentCell> create();
    static double calcHeight(ui::TableView& table, const nlohmann::json& comment);

    std::weak_ptr<ui::ImageView> uiIcon;
    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiDate;
    std::weak_ptr<ui::Label> uiContent;

    void assignData(const nlohmann::json& comment);

  protected:
    FindDetailCommentCell();
};
