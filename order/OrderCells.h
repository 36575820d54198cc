#pragma once

// The nib "OrderCells" and the order screens' dispatch on a row dictionary's "type", the class
// name of the row's cell.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// Registers the nib: one cell of each order cell class.
void registerOrderCellsNib();

// The class's cellFromXIB; none for a class outside the family.
std::shared_ptr<ui::TableViewCell> orderCellFromXIB(const std::string& type, ui::TableView& table);
// The class's calcHeight (the long-text cell measures `data`, its text); 44 outside the family.
double orderCellHeight(const std::string& type, ui::TableView& table, const nlohmann::json& data);
