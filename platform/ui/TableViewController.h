#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A screen whose view is a table, with itself as the table's data source and delegate. Its rows
// are the subclass's answers: numberOfRowsInSection and cellForRowAtIndexPath are enough (one
// section, rows of the table's rowHeight). A screen of fixed rows derives from
// StaticTableViewController instead.
class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
  public:
    static std::shared_ptr<TableViewController> create();
    std::string className() const override { return "TableViewController"; }

    std::shared_ptr<TableView> tableView();

    // When on (the default), the selected row is deselected each time the screen will appear.
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // No rows until a subclass gives them.
    int numberOfRowsInSection(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& indexPath) override;

  protected:
    TableViewController() = default;

  private:
    bool clearsSelection_ = true;
};

}  // namespace ui
