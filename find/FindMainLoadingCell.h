#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

// The row under the last article while a further page is to come; producing it asks for that
// page.
class FindMainLoadingCell : public ui::TableViewCell {
  public:
    // The cell as the nib makes it (320 wide).
    static std::shared_ptr<FindMainLoadingCell> create();
    static std::shared_ptr<FindMainLoadingCell> cellFromXib();

  protected:
    FindMainLoadingCell();
};
