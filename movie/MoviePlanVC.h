#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/location/LocationManager.h"
#include "platform/services/location/LocationManagerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

class HMenuView;
// The current movie's dates in a menu and, for the chosen date, the venues showing it, nearest
// first when the device knows where it is. A venue opens its schedule.
class MoviePlanVC : public ui::ViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public services::location::LocationManagerDelegate {
  public:
    static std::shared_ptr<MoviePlanVC> create();
    std::string className() const override { return "MoviePlanVC"; }
    ~MoviePlanVC() override;

    std::weak_ptr<HMenuView> menuView;
    std::weak_ptr<ui::TableView> cinemaTView;
    nlohmann::json dateAry;    // null until the dates arrive
    nlohmann::json cinemaAry;  // null until the first venue answer
    std::shared_ptr<services::location::LocationManager> locManager;
    std::optional<services::location::Location> curLocation;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void reqDate();
    void reqCinemaList(const std::string& date);
    void onBack(ui::Button& sender);

    // Venue table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Location manager.
    void didUpdateLocations(services::location::LocationManager& manager,
                            const std::vector<services::location::Location>& locations) override;
    void didFailWithError(services::location::LocationManager& manager,
                          const services::location::LocationError& error) override;

  protected:
    MoviePlanVC() = default;

  private:
    std::shared_ptr<MoviePlanVC> self();
    void showDates(const nlohmann::json& answer);
    void stopLocation();

    // The movie this screen was opened for, read once: the venue schedule makes the movie of a
    // chosen showing current, which may be another one.
    nlohmann::json movie_;
};
