/*
 * Makes collection views and cells and keeps a cell's content view filling the cell. The content
 * view is created with the cell's size at origin 0 and is attached to the cell only when first
 * asked for. Whenever the cell's bounds change, it is resized to the cell's full frame.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

std::shared_ptr<CollectionViewReusableView> CollectionViewReusableView::create(
    const std::string& reuseIdentifier, const gfx::Rect& frame) {
    return std::shared_ptr<CollectionViewReusableView>(
        new CollectionViewReusableView(reuseIdentifier, frame));
}

CollectionViewCell::CollectionViewCell(const std::string& reuseIdentifier, const gfx::Rect& frame)
    : CollectionViewReusableView(reuseIdentifier, frame),
      contentView_(View::create({{0, 0}, frame.size})) {}

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(const std::string& reuseIdentifier,
                                                               const gfx::Rect& frame) {
    return std::shared_ptr<CollectionViewCell>(new CollectionViewCell(reuseIdentifier, frame));
}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
    // Attached on first use: a constructor cannot yet be a superview.
    if (!contentView_->superview())
        insertSubview(contentView_, 0);
    return contentView_;
}

void CollectionViewCell::prepareForReuse() {
    CollectionViewReusableView::prepareForReuse();
    // A cell handed out again starts unselected, whatever its last item was.
    selected_ = false;
}

void CollectionViewCell::boundsDidChange() {
    CollectionViewReusableView::boundsDidChange();
    // Keeps the content view covering the whole cell after any resize.
    contentView_->setFrame({0, 0, frame().width(), frame().height()});
}

}  // namespace ui
