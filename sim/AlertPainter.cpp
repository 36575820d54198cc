/*
 * Paints the front alert by hand over a screen that is already drawn. It dims the whole canvas,
 * then sizes a fixed-width rounded box from rough height estimates for the title, the message and
 * the buttons, and centres that box. It then draws the texts from the top down, keeping a running
 * y. One or two buttons share one row split evenly; three or more are stacked, one per row. paint
 * chooses which alert to hand to the painter.
 */
#include "sim/AlertPainter.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/ui/AlertView.h"

namespace sim {

namespace {

// The box width is fixed, so long texts wrap inside kBoxWidth minus the padding on both sides,
// which is 238 points.
constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPadding = 16;

void paintOne(gfx::Canvas& canvas, const ui::AlertView& alert) {
    gfx::Size screen = canvas.size();
    canvas.fillRect({0, 0, screen.width, screen.height}, gfx::Color::rgba(0, 0, 0, 0.4));

    gfx::TextStyle title;
    title.font = gfx::Font::boldSystemFont(17);
    title.alignment = gfx::TextAlignment::Center;
    title.numberOfLines = 0;
    gfx::TextStyle message = title;
    message.font = gfx::Font::systemFont(13);

    double textWidth = kBoxWidth - 2 * kPadding;
    double titleHeight = alert.title().empty() ? 0 : 24;
    // A rough height: the texts are short; long ones are cut by the box.
    double lines = std::max<double>(1, static_cast<double>(alert.message().size()) / 40.0 + 1);
    // For example, a 100-character message gives 100/40+1 = 3.5 lines, so 63 points. Any message
    // of about 400 characters or more hits the 200-point cap. An empty message takes no height at
    // all.
    double messageHeight = alert.message().empty() ? 0 : std::min(lines * 18, 200.0);
    // One or two buttons fit in a single row; three buttons need three rows.
    double buttonRows =
        alert.buttons().size() > 2 ? static_cast<double>(alert.buttons().size()) : 1;
    // For example, with a title, the 63-point message and two buttons, the height is
    // 16+24+63+16+44 = 163. An alert with no buttons gets no button band.
    double height = kPadding + titleHeight + messageHeight + kPadding +
                    (alert.buttons().empty() ? 0 : buttonRows * kButtonHeight);
    gfx::Rect box{(screen.width - kBoxWidth) / 2, (screen.height - height) / 2, kBoxWidth, height};
    canvas.fillRoundedRect(box, 13, gfx::Color::white(0.97));

    double y = box.origin.y + kPadding;
    if (titleHeight > 0)
        canvas.drawText(alert.title(), {box.origin.x + kPadding, y, textWidth, titleHeight}, title);
    y += titleHeight;
    // maxHeight is set whether or not the message is drawn. With an empty message it is 0 and
    // nothing is drawn.
    message.maxHeight = messageHeight;  // a long message is cut at the box
    if (messageHeight > 0)
        canvas.drawText(alert.message(), {box.origin.x + kPadding, y, textWidth, messageHeight},
                        message);
    y += messageHeight + kPadding;

    gfx::TextStyle button;
    button.font = gfx::Font::systemFont(17);
    button.color = gfx::Color::rgba(0.0, 122.0 / 255, 1.0);
    button.alignment = gfx::TextAlignment::Center;
    gfx::Color line = gfx::Color::white(0.8);
    const auto& buttons = alert.buttons();
    // This return comes after y has been advanced, so the texts above are already painted when
    // there are no buttons.
    if (buttons.empty())
        return;
    if (buttons.size() <= 2) {
        // For example, two buttons get 135 points each. A single button spans the whole width, and
        // no divider is drawn for it.
        double w = kBoxWidth / static_cast<double>(buttons.size());
        canvas.strokeLine({box.origin.x, y}, {box.origin.x + kBoxWidth, y}, 0.5, line);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            double x = box.origin.x + w * static_cast<double>(i);
            if (i > 0)
                canvas.strokeLine({x, y}, {x, y + kButtonHeight}, 0.5, line);
            canvas.drawText(buttons[i].title, {x, y, w, kButtonHeight}, button);
        }
        return;
    }
    // With three or more buttons, each one gets its own full-width row and a separator line above
    // it.
    for (const auto& b : buttons) {
        canvas.strokeLine({box.origin.x, y}, {box.origin.x + kBoxWidth, y}, 0.5, line);
        canvas.drawText(b.title, {box.origin.x, y, kBoxWidth, kButtonHeight}, button);
        y += kButtonHeight;
    }
}

}  // namespace

// An empty list draws nothing. So does a null last entry, even when earlier alerts exist.
void AlertPainter::paint(gfx::Canvas& canvas,
                         const std::vector<std::shared_ptr<ui::AlertView>>& alerts) {
    // Only the front alert is readable; those behind it stay under the dimming.
    if (!alerts.empty() && alerts.back())
        paintOne(canvas, *alerts.back());
}

}  // namespace sim
