/*
 * Declares the showing row cell: its reuse identifier, its fixed height, and weak handles to the
 * six labels that create adds and assignData fills.
 */
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// One showing: start and end time, kind, hall, price and list price.
class MovieCinemaPlanItemCell : public ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "MovieCinemaPlanItemCell";
    // CinemaVC uses this height for every showing row; the lowest labels end at 52.
    static constexpr double kHeight = 60;
    static std::shared_ptr<MovieCinemaPlanItemCell> create();

    std::weak_ptr<ui::Label> uiStartTime;
    std::weak_ptr<ui::Label> uiLanguage;
    std::weak_ptr<ui::Label> uiPrice;
    std::weak_ptr<ui::Label> uiEndTime;
    std::weak_ptr<ui::Label> uiRoom;
    std::weak_ptr<ui::Label> uiOrigPrice;

    void assignData(ui::TableView& tableView, const nlohmann::json& data);

  protected:
    MovieCinemaPlanItemCell();
};
