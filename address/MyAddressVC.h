#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableViewController.h"

// The user's delivery addresses. Opened from the "me" page to manage them, or by a caller as a
// picker (select mode), where a tap hands the address to the caller's block and closes the list.
class MyAddressVC : public ui::TableViewController {
  public:
    using AddrSelected = std::function<void(const nlohmann::json& address)>;

    static std::shared_ptr<MyAddressVC> create();
    std::string className() const override { return "MyAddressVC"; }

    bool selectMode = false;
    AddrSelected handleAddrSelected;
    nlohmann::json addrAry = nlohmann::json::array();

    void setSelectMode(bool on) { selectMode = on; }
    void setHandleAddrSelected(AddrSelected handler) { handleAddrSelected = std::move(handler); }

    // For a caller's prepareForSegue: when the transition leads to the address list, makes it a
    // picker whose row taps call `handler` with the chosen address record (before the list
    // closes). Returns the list, or none when the destination is another screen.
    static std::shared_ptr<MyAddressVC> prepareSelect(ui::StoryboardSegue& segue,
                                                      AddrSelected handler);

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void reqAddress();
    void onNewAddress(ui::Button& sender);
    void onBack(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    MyAddressVC() = default;

  private:
    std::shared_ptr<MyAddressVC> self();
    // The list as shown: the answer's rows, or none.
    void showAddresses(nlohmann::json rows);
};
