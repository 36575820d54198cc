#pragma once

#include <memory>
#include <string>

#include "movie/MovieSeatView.h"
#include "platform/ui/ViewController.h"

// A bare seat map fed a fixed hall of 15 rows by 28 places, for looking at the map alone.
class UITestVC : public ui::ViewController {
  public:
    static std::shared_ptr<UITestVC> create();
    std::string className() const override { return "UITestVC"; }

    std::weak_ptr<MovieSeatView> seatView;

    void loadView() override;
    void viewDidAppear(bool animated) override;

    // The fixed hall.
    static const std::string& sampleMap();

  protected:
    UITestVC() = default;
};
