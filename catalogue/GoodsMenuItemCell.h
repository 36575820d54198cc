#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

// A menu entry as a collection cell, from the nib "GoodsCells".
class GoodsMenuItemCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<GoodsMenuItemCell> create();
    // The first cell of this class in the nib "GoodsCells"; none when it has none.
    static std::shared_ptr<GoodsMenuItemCell> cellFromXib();

    std::weak_ptr<ui::Label> uiLabel;

  protected:
    GoodsMenuItemCell();
};
