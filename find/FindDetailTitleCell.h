#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A heading of the article body (and the "评论" heading of the comments): 36 high.
class FindDetailTitleCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<FindDetailTitleCell> create();
    static double calcHeight(ui::TableView& table, const nlohmann::json& block);

    std::weak_ptr<ui::Label> uiText;

    void assignData(const nlohmann::json& block);

  protected:
    FindDetailTitleCell();
};
