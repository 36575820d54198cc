/*
 * Paints the progress overlay onto a canvas. An optional half-black mask comes first, then a
 * rounded box centred on the screen. The box holds a mark and the message beneath it. The mark is
 * a spinner for Status, or the set picture for Success or Info. The text is measured at most 220
 * wide and cut to the height left over.
 */
#include "platform/ui/render/OverlayPainter.h"

#include <algorithm>

#include "platform/graphics/TextMeasure.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/render/ViewPainter.h"

namespace ui::render {

namespace {
const gfx::Font kTextFont = gfx::Font::systemFont(15);
constexpr double kPadding = 16;
constexpr double kMaxTextWidth = 220;
constexpr double kSpinnerSize = 36;
constexpr double kGap = 10;
// Space kept free above and below the box.
constexpr double kScreenMargin = 40;

// The message box fits the screen whatever the length of the message.
double maxTextHeight(gfx::Size screen, gfx::Size mark) {
    // On a 667-high screen with a spinner: 667 - 2*(40+16) - 36 - 10 = 509. The floor of 1 keeps
    // the measuring height positive on tiny screens.
    double room =
        screen.height - 2 * (kScreenMargin + kPadding) - mark.height - (mark.height > 0 ? kGap : 0);
    return std::max(1.0, room);
}
}  // namespace

void OverlayPainter::paint(gfx::Canvas& canvas, gfx::Size screen, const ProgressOverlay& overlay) {
    if (!overlay.isVisible())
        return;
    if (overlay.maskType() == ProgressOverlay::MaskType::Black)
        canvas.fillRect({{0, 0}, screen}, gfx::Color::black().withAlpha(0.5));

    // The box: a spinner (status) or the kind's picture, when set, above the text.
    std::shared_ptr<gfx::Image> picture;
    // Only Success and Info take a picture; any other kind shows text alone.
    if (overlay.kind() == ProgressOverlay::Kind::Success)
        picture = overlay.successImage();
    if (overlay.kind() == ProgressOverlay::Kind::Info)
        picture = overlay.infoImage();
    gfx::Size mark;
    // Status always gets the 36x36 spinner, whatever pictures are set.
    if (overlay.kind() == ProgressOverlay::Kind::Status)
        mark = {kSpinnerSize, kSpinnerSize};
    else if (picture)
        mark = picture->size();

    gfx::Rect text;
    if (!overlay.text().empty())
        text = gfx::TextMeasure::boundingRect(overlay.text(), kTextFont,
                                              {kMaxTextWidth, maxTextHeight(screen, mark)});
    double contentWidth = std::max(mark.width, text.width());
    double contentHeight =
        mark.height + text.height() + (mark.height > 0 && text.height() > 0 ? kGap : 0);
    // A box with a mark is at least 100x100. For example, a spinner with 120x18 text: content
    // 120x64 (36+10+18), box max(152,100) by max(96,100), giving 152x100.
    gfx::Size box{std::max(contentWidth + 2 * kPadding, mark.height > 0 ? 100.0 : 0.0),
                  std::max(contentHeight + 2 * kPadding, mark.height > 0 ? 100.0 : 0.0)};
    gfx::Rect frame{{(screen.width - box.width) / 2, (screen.height - box.height) / 2}, box};
    canvas.fillRoundedRect(frame, 14, overlay.backgroundColor());

    // The content block is centred vertically, so a box raised to 100 has equal space above and
    // below.
    double y = frame.midY() - contentHeight / 2;
    if (mark.height > 0) {
        gfx::Rect markRect{{frame.midX() - mark.width / 2, y}, mark};
        if (picture)
            canvas.drawImage(*picture, markRect);
        else
            ViewPainter::paintSpinner(canvas, markRect.center(), kSpinnerSize / 2,
                                      overlay.foregroundColor());
        y += mark.height + kGap;
    }
    if (text.height() > 0) {
        gfx::TextStyle style{kTextFont, overlay.foregroundColor(), gfx::TextAlignment::Center, 0};
        style.maxHeight = text.height() + 0.5;  // the rest of a long message is cut
        canvas.drawText(overlay.text(),
                        {frame.midX() - text.width() / 2 - 1, y, text.width() + 2, text.height()},
                        style);
    }
}

}  // namespace ui::render
