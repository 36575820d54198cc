/*
 * Implements a table row view whose content view and optional text label are sized to the cell's
 * bounds by placeContent, which runs on every layout and bounds change. The content view is made
 * in the constructor but only attached when first asked for, and the label is made lazily inside
 * it. Selection is a stored flag that prepareForReuse clears.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Label.h"

namespace ui {

namespace {
// The label inset on each side: a cell 320 wide gets a label at x 15 that is 290 wide.
constexpr double kTextInset = 15;
}

TableViewCell::TableViewCell(const std::string& reuseIdentifier, const gfx::Rect& frame)
    : View(frame),
      reuseIdentifier_(reuseIdentifier),
      contentView_(View::create({{0, 0}, frame.size})) {
    setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<TableViewCell> TableViewCell::create(const std::string& reuseIdentifier,
                                                     const gfx::Rect& frame) {
    return std::shared_ptr<TableViewCell>(new TableViewCell(reuseIdentifier, frame));
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    // Attached on first use: a constructor cannot yet be a superview.
    if (!contentView_->superview())
        insertSubview(contentView_, 0);
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        contentView()->addSubview(textLabel_);
        // Placed at once, so the new label has a frame before the next layout.
        placeContent();
    }
    return textLabel_;
}

// The animated flag is ignored here; only the selected state is stored.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
}

void TableViewCell::prepareForReuse() {
    selected_ = false;
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    placeContent();
}

void TableViewCell::boundsDidChange() {
    View::boundsDidChange();
    placeContent();
}

void TableViewCell::placeContent() {
    gfx::Rect b = bounds();
    // Checked because placeContent can run from the base View during construction, before this
    // member is set.
    if (contentView_)
        contentView_->setFrame({0, 0, b.width(), b.height()});
    if (textLabel_) {
        textLabel_->setFrame(
            {kTextInset, 0, std::max(0.0, b.width() - 2 * kTextInset), b.height()});
    }
}

}  // namespace ui
