#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The title of the comments with the button that writes one.
class GoodsDetailCommentTitleCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsDetailCommentTitleCell> create();

    std::weak_ptr<ui::Button> uiAdd;

    static double calcHeight();
    // Rounds and borders the add button.
    void assignData();

  protected:
    GoodsDetailCommentTitleCell();
};
