/*
 * Sets up a screen that makes a TableView its view and names itself the table's data source and
 * delegate, both held weakly by the table. viewWillAppear deselects the remembered row when
 * clearsSelection_ is on.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<TableViewController> TableViewController::create() {
    return std::shared_ptr<TableViewController>(new TableViewController());
}

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
    auto table = TableView::create(Window::defaultFrame());
    // shared_from_this requires the controller to be owned by a shared_ptr, which create ensures.
    auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    setView(table);
}

void TableViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (!clearsSelection_)
        return;
    auto table = tableView();
    if (!table)
        return;
    // Deselecting uses the same animation flag as the appearance, so the highlight fades along
    // with the transition.
    if (auto selected = table->indexPathForSelectedRow()) {
        table->deselectRowAtIndexPath(*selected, animated);
    }
}

int TableViewController::numberOfRowsInSection(TableView&, int) {
    return 0;
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&,
                                                                          const IndexPath&) {
    return nullptr;
}

}  // namespace ui
