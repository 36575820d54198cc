/*
 * Builds what the movie area's table rows share: a label given font, colour and alignment and
 * added to the cell's content view, the price colour, and a record's field read as text.
 */
#include "movie/MovieRowLabels.h"

#include "common/ComValue.h"
#include "platform/graphics/Font.h"

std::shared_ptr<ui::Label> addMovieRowLabel(ui::TableViewCell& cell, const gfx::Rect& frame,
                                            double fontSize, const gfx::Color& color,
                                            ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    cell.contentView()->addSubview(label);
    return label;
}

gfx::Color movieRowPriceColor() {
    return gfx::Color::rgb255(255, 102, 0);
}

std::string movieRowField(const nlohmann::json& data, const char* key) {
    // A record that is not an object, null included, gives empty text without calling value, which
    // would throw for it.
    return data.is_object() ? textValue(data.value(key, nlohmann::json())) : std::string();
}
