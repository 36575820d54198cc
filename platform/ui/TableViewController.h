#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A screen whose view is a table, with itself as the table's data source and delegate. Its rows
// are either static (cells given once, as a storyboard lays them out; each row as high as its
// cell) or a subclass's own answers to the data source calls.
class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
  public:
    struct StaticSection {
        double headerHeight = 0;
        std::vector<std::shared_ptr<TableViewCell>> cells;
    };

    static std::shared_ptr<TableViewController> create();
    std::string className() const override { return "TableViewController"; }

    std::shared_ptr<TableView> tableView();
    void setStaticSections(std::vector<StaticSection> sections);
    const std::vector<StaticSection>& staticSections() const { return staticSections_; }

    // When on (the default), the selected row is deselected each time the screen will appear.
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // The static rows.
    int numberOfSectionsInTableView(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView& tableView, int section) override;

  protected:
    TableViewController() = default;

  private:
    const std::shared_ptr<TableViewCell>* staticCell(const IndexPath& indexPath) const;

    std::vector<StaticSection> staticSections_;
    bool clearsSelection_ = true;
};

}  // namespace ui
