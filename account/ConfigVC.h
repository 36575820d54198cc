#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/StaticTableViewController.h"

// Settings: the about page, feedback, and signing out. What a row does is its cell's tag.
class ConfigVC : public ui::StaticTableViewController {
  public:
    static constexpr int kTagAbout = 1;
    static constexpr int kTagFeedback = 2;
    static constexpr int kTagLogout = -1;

    static std::shared_ptr<ConfigVC> create();
    std::string className() const override { return "ConfigVC"; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void onBack(ui::Button& sender);
    // Asks first; signing out sends nothing to the server.
    void onLogout();

    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    ConfigVC() = default;

  private:
    void signOut();
};
