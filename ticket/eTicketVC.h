/*
 * Declares the ticket list screen as a table controller that supplies its own rows. dataAry holds
 * the server's ticket records and is replaced on each reply. create() is the only way to build
 * one, so shared_from_this works in the callbacks.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"

// The user's electronic tickets; a row opens its detail.
class eTicketVC : public ui::TableViewController {
  public:
    static std::shared_ptr<eTicketVC> create();
    std::string className() const override { return "eTicketVC"; }

    // Starts as an empty array so the table shows no rows until the reply arrives.
    nlohmann::json dataAry = nlohmann::json::array();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reqData();
    void onBack(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  protected:
    // Protected so instances are always owned by a shared_ptr from create().
    eTicketVC() = default;
};
