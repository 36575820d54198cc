/*
 * addTags builds one sized, styled label per text and keeps them in tagViewAry. layoutTags then
 * places them left to right and wraps them into rows. drawRect reruns layoutTags, so the layout
 * follows the view's current width.
 */
#include "common/ComTagView.h"

#include "platform/graphics/TextMeasure.h"

ComTagView::ComTagView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ComTagView> ComTagView::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComTagView>(new ComTagView(frame));
}

void ComTagView::addTags(const std::vector<std::string>& texts) {
    tagAry = texts;
    removeAllSubviews();
    tagViewAry.clear();

    const gfx::Font font = gfx::Font::systemFont(kFontSize);
    const gfx::Color color = gfx::Color::rgb255(88, 81, 83);
    for (const auto& text : tagAry) {
        // Only the measured width and height are used: layoutTags overwrites the origin taken from
        // r.
        gfx::Rect r = gfx::TextMeasure::boundingRect(text, font, {2000, 2000});
        // 8 points each side of the text, 2 above and below.
        auto label = ui::Label::create({r.x(), r.y(), r.width() + 16, r.height() + 4});
        label->setText(text);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(font);
        label->setTextColor(color);
        auto& layer = label->layer();
        layer.masksToBounds = true;
        // A radius of half the label's height makes both ends fully round.
        layer.cornerRadius = (r.height() + 4) / 2;
        layer.borderColor = color;
        layer.borderWidth = 1.0;
        addSubview(label);
        tagViewAry.push_back(label);
    }
    layoutTags();
}

void ComTagView::layoutTags() {
    const double W = frame().width();
    double x = 0, y = 0;
    for (auto& label : tagViewAry) {
        const double w = label->frame().width();
        const double h = label->frame().height();
        // For example, with a width of 100 and three 40-point tags, x goes 0, 45, 90. The third
        // tag would end at 130, so it starts a new row at y = h + 5.
        if (x + w > W) {
            y = y + h + kSpacing;
            x = 0;
        }
        label->setFrame({x, y, w, h});
        x = x + w + kSpacing;
    }
}

void ComTagView::drawRect(const gfx::Rect&) {
    layoutTags();
}
