#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"

// The catalogue items the user has marked, fetched once when the list loads; a row opens the
// item's detail.
class MyFavouriteVC : public ui::TableViewController {
  public:
    static std::shared_ptr<MyFavouriteVC> create();
    std::string className() const override { return "MyFavouriteVC"; }

    nlohmann::json dataAry;  // null until the answer arrives

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reqFav();
    void onBack(ui::Button& sender);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    MyFavouriteVC() = default;
};
