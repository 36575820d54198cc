/*
 * Declares the awaiting-payment screen, a table controller whose rows come from the JSON array
 * dataAry, which reqData refills. Instances come only from create(), and self() relies on that
 * shared ownership.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"

// The user's orders awaiting payment; a row reopens the order's confirmation.
class WaitPayVC : public ui::TableViewController {
  public:
    static std::shared_ptr<WaitPayVC> create();
    std::string className() const override { return "WaitPayVC"; }

    // Holds only the rows that passed the status filter; the row count and each cell index
    // straight into it.
    nlohmann::json dataAry = nlohmann::json::array();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void reqData();
    // Fetches the chosen row's order details, then performs the pay segue.
    void reqOrderInfo(const nlohmann::json& row);
    void onBack(ui::Button& sender);
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  protected:
    WaitPayVC() = default;

  private:
    std::shared_ptr<WaitPayVC> self();
};
