/*
 * Declares the venue row cell: its reuse identifier, its fixed height, and weak handles to the
 * labels that create adds and assignData fills.
 */
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A venue showing the movie: name, price, address, distance and its next showing times.
class MovieCinemaItemCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "MovieCinemaItemCell";
    // MoviePlanVC uses this height for every row; the lowest label ends at 78.
    static constexpr double kHeight = 88;
    static std::shared_ptr<MovieCinemaItemCell> create();

    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiPrice;
    std::weak_ptr<ui::Label> uiAddress;
    std::weak_ptr<ui::Label> uiDistance;
    std::weak_ptr<ui::Label> uiTime;

    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    MovieCinemaItemCell();
};
