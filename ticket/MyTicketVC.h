#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The user's coupons under two tabs, discount coupons ("ticket0") and exchange vouchers
// ("ticket1"), and a coupon added by its redemption code ("add_ticket").
class MyTicketVC : public ui::ViewController, public ui::TableViewDataSource {
  public:
    static std::shared_ptr<MyTicketVC> create();
    std::string className() const override { return "MyTicketVC"; }

    std::weak_ptr<ui::Button> uiDiscountBtn;
    std::weak_ptr<ui::Button> uiExchgBtn;
    std::weak_ptr<ui::View> uiBtnView;
    std::weak_ptr<ui::TextField> uiCodeInput;
    std::weak_ptr<ui::TableView> tView;
    std::weak_ptr<ui::View> uiInspView;
    int ticketType = 0;      // 0 discount coupons, 1 exchange vouchers
    nlohmann::json dataAry;  // null while none are held

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateInspPos();
    void reqDiscountTicket();
    void reqExchgTicket();
    void reqAddTicket();
    void onBack(ui::Button& sender);
    void onDiscountClick(ui::Button& sender);
    void onExchgClick(ui::Button& sender);
    void onAddClick(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;

  protected:
    MyTicketVC() = default;

  private:
    std::shared_ptr<MyTicketVC> self();
    // Empties the list, then fetches the tab's coupons.
    void reqTickets(int type);
    std::weak_ptr<ui::Button> activeTabButton() const;
};
