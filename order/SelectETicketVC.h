#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

// The coupon picker: an overlay child panel over the order confirmation that lists the order's
// coupons under two tabs and hands the chosen entry, or nothing, back through one of two blocks.
class SelectETicketVC : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    using SuccessFn = std::function<void(const nlohmann::json& ticket)>;
    using CancelFn = std::function<void()>;

    static std::shared_ptr<SelectETicketVC> create();
    std::string className() const override { return "SelectETicketVC"; }

    // Shows a new picker over the host; the host keeps it as a child until it removes itself.
    static std::shared_ptr<SelectETicketVC> showInVC(ui::ViewController& host, SuccessFn successFn,
                                                     CancelFn cancelFn);

    std::weak_ptr<ui::Button> uiDiscountBtn;
    std::weak_ptr<ui::Button> uiExchgBtn;
    std::weak_ptr<ui::View> uiBtnView;
    std::weak_ptr<ui::TableView> tView;
    SuccessFn successFn;
    CancelFn cancelFn;
    std::weak_ptr<ui::View> uiInspView;
    int ticketType = 0;  // 0 discount coupons, 1 exchange vouchers
    nlohmann::json discountAry = nlohmann::json::array();
    nlohmann::json exchgAry = nlohmann::json::array();
    const nlohmann::json* dataAry = nullptr;  // one of the two above
    int selectedTicket = -1;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void onBack(ui::Button& sender);
    void onDone(ui::Button& sender);
    void onDiscountClick(ui::Button& sender);
    void onExchgClick(ui::Button& sender);
    void updateInspPos();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  protected:
    SelectETicketVC() = default;

  private:
    std::shared_ptr<SelectETicketVC> self();
    void showTab(int type);
    std::weak_ptr<ui::Button> activeTabButton() const;
    void close();
};
