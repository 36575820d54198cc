#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/location/LocationManager.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"

// The tab controller under the main navigation controller. Tab screens open the screens above
// the tabs through its transitions; the block form lets the caller configure the destination.
class MainTabVC : public ui::TabBarController {
  public:
    using SegueCallBack = std::function<void(ui::StoryboardSegue&)>;

    static std::shared_ptr<MainTabVC> create();
    std::string className() const override { return "MainTabVC"; }

    // Only asks for location permission; nothing reads a position here.
    std::shared_ptr<services::location::LocationManager> locManager;
    // Runs while the next transition is prepared; none when empty.
    SegueCallBack segueCallBack;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Clears segueCallBack, then performs the transition.
    void performSegueWithIdentifier(const std::string& identifier,
                                    const ui::Sender& sender) override;
    // Stores the callback (an empty one clears it), then performs the transition.
    void performSegueWithIdentifier(const std::string& identifier, const ui::Sender& sender,
                                    SegueCallBack callback);
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

  protected:
    MainTabVC() = default;
};
