#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class ScrollView;

// A pull-to-refresh control. Added as a subview of a scroll view, it sits above the content and
// listens to the scroll view: a drag that lets go far enough past the top begins refreshing and
// sends ValueChanged to the targets once. While refreshing it holds the content down by its
// height until endRefreshing.
class RefreshControl : public Control, public ScrollViewDelegate {
  public:
    static constexpr double kHeight = 60;
    // How far past the top a drag must let go to refresh.
    static constexpr double kTriggerDistance = 80;

    static std::shared_ptr<RefreshControl> create();
    ~RefreshControl() override;

    bool isRefreshing() const { return refreshing_; }
    // Shows the spinner and holds the content down; sends no action.
    void beginRefreshing();
    void endRefreshing();

    void willMoveToSuperview(View* newSuperview) override;
    void didMoveToSuperview() override;
    void didEndDragging(ScrollView& scrollView, bool willDecelerate) override;

  protected:
    RefreshControl();

  private:
    std::shared_ptr<ScrollView> scrollView() const;
    void holdContent(bool hold);

    bool refreshing_ = false;
    bool holding_ = false;
};

}  // namespace ui
