#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StaticTableViewController.h"

// The "me" tab: the signed-in user's avatar, nickname and level, and the roads to what the user
// owns. It does not stay up without a user: every appearance goes through the sign-in gate.
class MeVC : public ui::StaticTableViewController {
  public:
    static std::shared_ptr<MeVC> create();
    std::string className() const override { return "MeVC"; }

    std::weak_ptr<ui::ImageView> uiUserImg;
    std::weak_ptr<ui::Label> uiUserId;
    std::weak_ptr<ui::Label> uiLevel;
    bool inLoginCheck = false;  // a gate check of this page is pending

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Fills the header from the profile record.
    void reloadInfo();
    // Fetches the profile record, with the overlay.
    void reqInfo();

    void onConfig(ui::Button& sender);
    void onWaitPay(ui::Button& sender);
    void onETicket(ui::Button& sender);
    void onMyTicket(ui::Button& sender);

    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    MeVC() = default;

  private:
    std::shared_ptr<MeVC> self();
    // Runs the sign-in gate for this page unless a check of it is pending: a user shows the
    // profile, none leaves for the first tab.
    void loginCheck();
    // Opened above the tabs, on the main navigation stack.
    void performTabSegue(const std::string& identifier);
};
