#include "common/DragRefreshTableView.h"

DragRefreshTableView::DragRefreshTableView(const gfx::Rect& frame) : ui::TableView(frame) {}

std::shared_ptr<DragRefreshTableView> DragRefreshTableView::create(const gfx::Rect& frame) {
    return std::shared_ptr<DragRefreshTableView>(new DragRefreshTableView(frame));
}

void DragRefreshTableView::didMoveToSuperview() {
    ui::TableView::didMoveToSuperview();
    // One control however often the table moves: a second one would load the list twice per pull.
    if (refreshControl())
        return;
    auto control = ui::RefreshControl::create();
    control->addTarget(this, &DragRefreshTableView::onRefresh, ui::ControlEvent::ValueChanged);
    addSubview(control);
}

void DragRefreshTableView::onRefresh(ui::RefreshControl& control) {
    if (handleDataLoad)
        handleDataLoad();
    control.endRefreshing();
}
