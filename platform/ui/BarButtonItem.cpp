/*
 * Builds the buttons of navigation bar items: a tinted title in the system font, sized to its text
 * plus padding, at least 44 wide and 44 high. The back look adds an arrow image before the title.
 * The arrow is drawn once into a canvas and shared by every back item.
 */
#include "platform/ui/BarButtonItem.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextMeasure.h"

namespace ui {

namespace {

constexpr double kBarItemFontSize = 17;
constexpr double kBarItemPadding = 8;
constexpr double kBarItemMinWidth = 44;
constexpr double kBarItemHeight = 44;

const gfx::Color& barItemTint() {
    static const gfx::Color tint = gfx::Color::rgb255(0, 122, 255);
    return tint;
}

std::shared_ptr<Button> makeBarButton(const std::string& title,
                                      const std::shared_ptr<gfx::Image>& image) {
    gfx::Font font = gfx::Font::systemFont(kBarItemFontSize);
    // The title is measured inside a 1e6 by 1e6 box, so it is never wrapped. A title 30 wide gives
    // 30 + 2 * 8 = 46, plus the arrow's width for the back look; a title 20 wide gives 36, which
    // is raised to the minimum of 44.
    double width = gfx::TextMeasure::boundingRect(title, font, {1e6, 1e6}).width() +
                   2 * kBarItemPadding + (image ? image->size().width : 0);
    auto button = Button::create({0, 0, std::max(width, kBarItemMinWidth), kBarItemHeight});
    button->setTitle(title);
    button->setTitleColor(barItemTint());
    button->titleLabel()->setFont(font);
    if (image)
        button->setImage(image);
    return button;
}

}  // namespace

BarButtonItem::BarButtonItem(std::shared_ptr<Button> button) : button_(std::move(button)) {}

std::shared_ptr<BarButtonItem> BarButtonItem::create(const std::string& title) {
    return std::shared_ptr<BarButtonItem>(new BarButtonItem(makeBarButton(title, nullptr)));
}

std::shared_ptr<BarButtonItem> BarButtonItem::createBack(const std::string& title) {
    return std::shared_ptr<BarButtonItem>(
        new BarButtonItem(makeBarButton(title, backIndicatorImage())));
}

std::shared_ptr<gfx::Image> BarButtonItem::backIndicatorImage() {
    // The lambda runs only on the first call, under C++ static initialisation; later calls return
    // the same image.
    static const std::shared_ptr<gfx::Image> arrow = [] {
        const gfx::Size size{13, 21};
        gfx::Canvas canvas(size, 2);
        // The two strokes of width 3 meet at (2, 10.5), halfway down the 21-high canvas, and form
        // a chevron that points left.
        canvas.strokeLine({10, 2}, {2, 10.5}, 3, barItemTint());
        canvas.strokeLine({2, 10.5}, {10, 19}, 3, barItemTint());
        auto image = canvas.makeImage();
        image->setName("back-arrow");
        return image;
    }();
    return arrow;
}

}  // namespace ui
