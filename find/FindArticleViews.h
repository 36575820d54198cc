#pragma once

// What the article cells (the feed's row and the article's head) lay out alike: a picture, a
// title and a wrapped description, filled from the article record's "img", "title" and "desc".

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Fills its frame, clipped, on light grey until the picture arrives.
std::shared_ptr<ui::ImageView> addFindPicture(ui::View& content);
// One line in the system font of the size.
std::shared_ptr<ui::Label> addFindTitle(ui::View& content, double fontSize);
// Wrapped over as many lines as its frame holds, in dark grey.
std::shared_ptr<ui::Label> addFindDescription(ui::View& content, double fontSize);

void assignFindArticle(const std::weak_ptr<ui::Label>& title,
                       const std::weak_ptr<ui::Label>& description,
                       const std::weak_ptr<ui::ImageView>& picture, const nlohmann::json& data);
