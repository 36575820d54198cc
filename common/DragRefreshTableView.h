#pragma once

#include <functional>
#include <memory>

#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"

// A table view with pull-to-refresh that hands the refresh to a block. The spinner stops at once;
// the block's owner reloads the list in its own time.
class DragRefreshTableView : public ui::TableView {
  public:
    static std::shared_ptr<DragRefreshTableView> create(const gfx::Rect& frame = {});

    std::function<void()> handleDataLoad;

    // Adds the refresh control once the table is placed.
    void didMoveToSuperview() override;
    void onRefresh(ui::RefreshControl& control);

  protected:
    explicit DragRefreshTableView(const gfx::Rect& frame);
};
