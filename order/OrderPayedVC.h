#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"

// A finished order, read-only: its head, number, payment and settlement, from the shared order
// information and the tapped order row as they were when the screen opened.
class OrderPayedVC : public ui::TableViewController {
  public:
    static std::shared_ptr<OrderPayedVC> create();
    std::string className() const override { return "OrderPayedVC"; }

    nlohmann::json metaData = nlohmann::json::array();
    int orderType = 0;  // 0 movie, 1 performance

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void prepareData();
    nlohmann::json section1Data() const;
    nlohmann::json section2Data() const;
    nlohmann::json section3Data() const;
    const nlohmann::json& itemMetaFromIndexPath(const ui::IndexPath& path) const;

    void onBack(ui::Button& sender);
    void onPay(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;

  protected:
    OrderPayedVC() = default;
};
