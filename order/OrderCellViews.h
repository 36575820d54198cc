#pragma once

// Building the order cells' views: what the nib "OrderCells" lays out.

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace ordercell {

inline gfx::Color textColor() {
    return gfx::Color::rgb255(51, 51, 51);
}
inline gfx::Color hintColor() {
    return gfx::Color::rgb255(153, 153, 153);
}
inline gfx::Color brandColor() {
    return gfx::Color::rgb255(36, 188, 255);
}

inline std::shared_ptr<ui::Label> addLabel(ui::TableViewCell& cell, const gfx::Rect& frame,
                                           double fontSize = 14,
                                           const gfx::Color& color = textColor(),
                                           ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    cell.contentView()->addSubview(label);
    return label;
}

// The picture at the URL; an empty URL stops a load under way and leaves the view as it is.
inline void showPicture(const std::weak_ptr<ui::ImageView>& weakView, const std::string& url) {
    auto view = weakView.lock();
    if (!view)
        return;
    if (url.empty())
        net::cancelCurrentImageLoad(*view);
    else
        net::setImageWithURL(view, url);
}

}  // namespace ordercell
