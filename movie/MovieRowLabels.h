#pragma once

// What the movie area's table rows share: their labels and the record's fields they show.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A label in the row's content view, in the system font of that size.
std::shared_ptr<ui::Label> addMovieRowLabel(
    ui::TableViewCell& cell, const gfx::Rect& frame, double fontSize, const gfx::Color& color,
    ui::TextAlignment alignment = ui::TextAlignment::Natural);

// The colour the rows show a price in.
gfx::Color movieRowPriceColor();

// The record's value under key as text (textValue); empty when the record is no object.
std::string movieRowField(const nlohmann::json& data, const char* key);
