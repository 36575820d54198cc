#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/HMenuView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

// Every order of the user under a menu of five status titles; the menu filters on the device.
// A row opens the order: the paid-order screen when it is finished, else the confirmation.
class MyOrderVC : public ui::ViewController,
                  public ui::TableViewDataSource,
                  public ui::TableViewDelegate {
  public:
    static std::shared_ptr<MyOrderVC> create();
    std::string className() const override { return "MyOrderVC"; }

    std::weak_ptr<HMenuView> uiMenuView;
    std::weak_ptr<ui::TableView> tableView;
    std::string actMenu;
    nlohmann::json allDataAry;  // null until an answer with an array "data" arrived
    nlohmann::json dataAry = nlohmann::json::array();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void filterStatus(const std::string& title);
    void reqData(const std::string& title);
    void reqOrderInfo(const nlohmann::json& row);
    void onBack(ui::Button& sender);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  protected:
    MyOrderVC() = default;

  private:
    std::shared_ptr<MyOrderVC> self();
};
