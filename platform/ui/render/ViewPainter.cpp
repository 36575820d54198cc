/*
 * Paints what each built-in kind of view shows of its own, with the origin at the view's top-left
 * corner, so the canvas must already be moved there. paintContent tries the view's type against
 * each kind in turn and paints only the first match. It then always lets the view draw its own
 * content on top. paintPicture draws an image view's picture, and paintOverlay draws cell
 * accessories and table separators once the subviews are done. The helpers share only the fixed
 * colours below and keep no state between calls.
 */
#include "platform/ui/render/ViewPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextMeasure.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

namespace ui::render {

namespace {

using gfx::Color;
using gfx::Rect;

const Color kPlaceholder = Color::rgba(0.7, 0.7, 0.72);
const Color kSeparator = Color::rgb255(200, 199, 204);
const Color kFieldBorder = Color::rgba(0.8, 0.8, 0.8);
const Color kSelectedCell = Color::rgba(0.85, 0.85, 0.85);
const Color kAccessory = Color::rgb255(199, 199, 204);
const Color kCheckmark = Color::rgba(0.0, 122.0 / 255, 1.0);
const Color kSwitchOff = Color::rgba(0.9, 0.9, 0.9);

// Each alignment maps one to one; the return after the switch covers a value outside the listed
// enumerators.
gfx::TextAlignment alignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return gfx::TextAlignment::Left;
        case TextAlignment::Center:
            return gfx::TextAlignment::Center;
        case TextAlignment::Right:
            return gfx::TextAlignment::Right;
        case TextAlignment::Justified:
            return gfx::TextAlignment::Justified;
        case TextAlignment::Natural:
            return gfx::TextAlignment::Natural;
    }
    return gfx::TextAlignment::Natural;
}

// The origin is zero rather than the frame's own origin, because painters draw relative to the
// view's corner.
Rect boundsOf(const View& view) {
    return {0, 0, view.frame().width(), view.frame().height()};
}

// One bullet per character of a secure entry.
std::string bullets(const std::string& text) {
    std::string out;
    // Counts code points in UTF-8: a byte of the form 10xxxxxx continues a character and adds
    // nothing, so a two-byte character gives one bullet and "ab" gives two.
    for (char c : text)
        if ((c & 0xC0) != 0x80)
            out += "\u2022";
    return out;
}

void paintLabel(gfx::Canvas& canvas, Label& label) {
    const Rect bounds = boundsOf(label);
    gfx::TextStyle style{label.font(), label.textColor(), alignment(label.textAlignment()),
                         label.numberOfLines()};
    // Text running past the label shows at most a screenful.
    style.maxHeight = std::max(bounds.height(), canvas.size().height);
    // A 20-point label on an 844-point canvas gets a maxHeight of 844, so extra lines may run
    // below its bounds instead of stopping at 20.
    canvas.drawText(label.text(), bounds, style);
}

// Picture and title side by side, centred together in the content rectangle.
void paintButton(gfx::Canvas& canvas, Button& button) {
    Rect bounds = boundsOf(button);
    // The background image is stretched over the whole bounds and ignores the content insets.
    if (auto background = button.currentBackgroundImage())
        canvas.drawImage(*background, bounds);
    Rect content = bounds.inset(button.contentEdgeInsets());
    auto image = button.currentImage();
    std::string title = button.currentTitle();
    const Label& label = *button.titleLabel();

    gfx::Size imageSize;
    if (image) {
        imageSize = image->size();
        // Scales the picture down uniformly, never up; the 1e-9 floor avoids dividing by a zero
        // size. A 40x40 picture in 30x20 of content gives min(1, 0.75, 0.5) = 0.5, so it is drawn
        // at 20x20.
        double fit = std::min({1.0, content.width() / std::max(imageSize.width, 1e-9),
                               content.height() / std::max(imageSize.height, 1e-9)});
        imageSize = {imageSize.width * fit, imageSize.height * fit};
    }
    if (title.empty()) {
        if (image)
            canvas.drawImage(*image, {{content.midX() - imageSize.width / 2,
                                       content.midY() - imageSize.height / 2},
                                      imageSize});
        return;
    }
    gfx::TextStyle style{label.font(), button.currentTitleColor(), alignment(label.textAlignment()),
                         label.numberOfLines()};
    if (!image) {
        // With no picture, the title fills the content rectangle and keeps the label's own
        // alignment.
        canvas.drawText(title, content, style);
        return;
    }
    double room = std::max(0.0, content.width() - imageSize.width);
    // The title is measured on one unbounded line, then cut to the width the picture leaves.
    double titleWidth =
        std::min(room, gfx::TextMeasure::boundingRect(title, label.font(), {1e6, 1e6}).width());
    // Places the pair so both are centred together: with content mid 100, a 20-wide picture and a
    // 60-wide title, x = 60, the picture covers 60 to 80 and the title 80 to 140.
    double x = content.midX() - (imageSize.width + titleWidth) / 2;
    canvas.drawImage(*image, {{x, content.midY() - imageSize.height / 2}, imageSize});
    // Left alignment starts the title right after the picture, whatever the label's own alignment
    // is.
    style.alignment = gfx::TextAlignment::Left;
    canvas.drawText(title, {x + imageSize.width, content.y(), titleWidth, content.height()}, style);
}

void paintTextField(gfx::Canvas& canvas, TextField& field) {
    Rect bounds = boundsOf(field);
    double inset = 0;
    // Each border style draws its frame and sets how far the text sits in from the sides; None
    // leaves the text at the edges.
    switch (field.borderStyle()) {
        case TextField::BorderStyle::RoundedRect:
            canvas.fillRoundedRect(bounds, 5, Color::whiteColor());
            canvas.strokeRoundedRect(bounds, 5, 0.5, kFieldBorder);
            inset = 7;
            break;
        case TextField::BorderStyle::Line:
            canvas.strokeRoundedRect(bounds, 0, 1, Color::black());
            inset = 2;
            break;
        case TextField::BorderStyle::Bezel:
            canvas.strokeRoundedRect(bounds, 0, 1, kFieldBorder);
            inset = 4;
            break;
        case TextField::BorderStyle::None:
            break;
    }
    Rect textRect = bounds.insetBy(inset, 0);
    gfx::TextStyle style{field.font(), field.textColor(), alignment(field.textAlignment()), 1};
    if (field.text().empty()) {
        // An empty field shows its placeholder in the fixed placeholder colour instead of the text
        // colour.
        style.color = kPlaceholder;
        canvas.drawText(field.placeholder(), textRect, style);
    } else {
        // Secure entry draws one bullet per character instead of the text.
        canvas.drawText(field.isSecureTextEntry() ? bullets(field.text()) : field.text(), textRect,
                        style);
    }
}

void paintTextView(gfx::Canvas& canvas, TextView& view) {
    Rect textRect = boundsOf(view).insetBy(5, 8);
    gfx::TextStyle style{view.font(), view.textColor(), alignment(view.textAlignment()), 0, false};
    // The view decides whether the placeholder shows, and it also supplies the placeholder colour.
    if (view.isShowingPlaceholder()) {
        style.color = view.placeholderColor();
        canvas.drawText(view.placeholder(), textRect, style);
    } else {
        canvas.drawText(view.text(), textRect, style);
    }
}

// The platform's switch keeps its own size, from the frame's corner.
void paintSwitch(gfx::Canvas& canvas, Switch& control) {
    // The track is 51 by 31 at the frame's corner, whatever the frame's size; a radius of half its
    // height makes the ends round.
    Rect track{0, 0, 51, 31};
    if (control.isOn()) {
        canvas.fillRoundedRect(track, track.height() / 2, control.onTintColor());
    } else {
        canvas.fillRoundedRect(track, track.height() / 2, Color::whiteColor());
        canvas.strokeRoundedRect(track, track.height() / 2, 1.5, kSwitchOff);
    }
    double knob = 27;
    // The knob sits 2 in from the track's end: on gives 51 - 27 - 2 = 22, off gives 2. At y 2, its
    // 27 points leave 2 above and below in the 31-point track.
    double x = control.isOn() ? track.maxX() - knob - 2 : 2;
    // The shadow shares the knob's centre and is half a point larger all round.
    canvas.fillEllipse({x - 0.5, 1.5, knob + 1, knob + 1}, Color::black().withAlpha(0.12));
    canvas.fillEllipse({x, 2, knob, knob}, Color::whiteColor());
    // The wash is drawn last, so it covers the knob as well as the track.
    if (!control.isEnabled())
        canvas.fillRoundedRect(track, track.height() / 2, Color::white(1, 0.5));
}

void paintCell(gfx::Canvas& canvas, TableViewCell& cell) {
    Rect bounds = boundsOf(cell);
    // A selected cell whose style is None stays unfilled; its accessory comes later, from
    // paintOverlay.
    if (cell.isSelected() && cell.selectionStyle() != TableViewCell::SelectionStyle::None)
        canvas.fillRect(bounds, kSelectedCell);
}

void paintAccessory(gfx::Canvas& canvas, TableViewCell& cell) {
    Rect bounds = boundsOf(cell);
    // The accessory's reference point is 15 in from the right edge, at the vertical middle.
    double x = bounds.maxX() - 15, y = bounds.midY();
    switch (cell.accessoryType()) {
        case TableViewCell::AccessoryType::DisclosureIndicator:
            // Two strokes meeting at x - 1 form a chevron 13 points tall that points right.
            canvas.strokeLine({x - 7, y - 6.5}, {x - 1, y + 0.5}, 2, kAccessory);
            canvas.strokeLine({x - 1, y - 0.5}, {x - 7, y + 6.5}, 2, kAccessory);
            break;
        case TableViewCell::AccessoryType::Checkmark:
            // A short stroke down to (x - 8, y + 5), then a long one up to (x, y - 6), form the
            // tick.
            canvas.strokeLine({x - 13, y}, {x - 8, y + 5}, 2, kCheckmark);
            canvas.strokeLine({x - 8, y + 5}, {x, y - 6}, 2, kCheckmark);
            break;
        case TableViewCell::AccessoryType::None:
            break;
    }
}

void paintSeparators(gfx::Canvas& canvas, TableView& table) {
    if (table.separatorStyle() != TableView::SeparatorStyle::SingleLine)
        return;
    for (const auto& cell : table.visibleCells()) {
        if (cell->isHidden())
            continue;
        Rect f = cell->frame();
        // The cell's frame is used as it is, in its superview's coordinates. This gives a
        // half-point line on each cell's bottom edge, 15 in from its left: a cell at (0, 44, 375,
        // 44) gives (15, 87.5, 360, 0.5).
        canvas.fillRect({f.x() + 15, f.maxY() - 0.5, f.width() - 15, 0.5}, kSeparator);
    }
}

}  // namespace

void ViewPainter::paintSpinner(gfx::Canvas& canvas, gfx::Point center, double radius, Color color) {
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6;
        double c = std::cos(angle), s = std::sin(angle);
        // Each spoke runs from 45% of the radius to the full radius and is 16% of it wide. Its
        // alpha climbs from a quarter of the colour's at i = 0 to all of it at i = 11. With radius
        // 10, a spoke runs from 4.5 to 10 and is 1.6 wide.
        canvas.strokeLine({center.x + c * radius * 0.45, center.y + s * radius * 0.45},
                          {center.x + c * radius, center.y + s * radius}, radius * 0.16,
                          color.withAlpha(color.alpha * (0.25 + 0.75 * i / 11.0)));
    }
}

void ViewPainter::paintContent(gfx::Canvas& canvas, View& view) {
    // Only the first matching kind is painted, so the order of these checks decides for a type
    // derived from more than one of them. The blur acts on what is already under the view, and the
    // tint is laid over it.
    if (auto* blur = dynamic_cast<BlurView*>(&view)) {
        canvas.blur(boundsOf(view), blur->blurRadius());
        canvas.fillRect(boundsOf(view), blur->tintColor());
    } else if (auto* label = dynamic_cast<Label*>(&view)) {
        paintLabel(canvas, *label);
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        paintButton(canvas, *button);
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        paintTextField(canvas, *field);
    } else if (auto* text = dynamic_cast<TextView*>(&view)) {
        paintTextView(canvas, *text);
    } else if (auto* control = dynamic_cast<Switch*>(&view)) {
        paintSwitch(canvas, *control);
    } else if (auto* refresh = dynamic_cast<RefreshControl*>(&view)) {
        Rect b = boundsOf(view);
        // The spinner, of radius 10 at the bounds' centre, shows only while the control is
        // refreshing.
        if (refresh->isRefreshing())
            paintSpinner(canvas, b.center(), 10, Color::grayColor());
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        paintCell(canvas, *cell);
    } else if (auto* web = dynamic_cast<WebView*>(&view)) {
        web->paintPage(canvas);
    }
    // Every view, of a listed kind or not, then draws its own content over what was painted above.
    view.drawContent(canvas);
}

void ViewPainter::paintPicture(gfx::Canvas& canvas, View& view, bool clipped) {
    auto* image = dynamic_cast<ImageView*>(&view);
    auto picture = image ? image->currentImage() : nullptr;
    if (!picture)
        return;
    if (clipped)
        canvas.drawImageClipped(*picture, boundsOf(view), image->contentMode(),
                                view.layer().cornerRadius);
    else
        canvas.drawImage(*picture, boundsOf(view), image->contentMode());
}

void ViewPainter::paintOverlay(gfx::Canvas& canvas, View& view) {
    // A cell gets its accessory and a table its separators; other views get no overlay.
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        paintAccessory(canvas, *cell);
    } else if (auto* table = dynamic_cast<TableView*>(&view)) {
        paintSeparators(canvas, *table);
    }
}

}  // namespace ui::render
