/*
 * A clipping page whose image view is made at the page's size in the constructor. The image view
 * is inserted beneath the other subviews the first time it is asked for, and is refitted to the
 * page on every bounds change.
 */
#include "platform/ui/PagingCarouselPage.h"

namespace ui {

PagingCarouselPage::PagingCarouselPage(const gfx::Rect& frame)
    : View(frame), imageView_(ImageView::create({{0, 0}, frame.size})) {
    setClipsToBounds(true);
}

std::shared_ptr<PagingCarouselPage> PagingCarouselPage::create(const gfx::Rect& frame) {
    return std::shared_ptr<PagingCarouselPage>(new PagingCarouselPage(frame));
}

const std::shared_ptr<ImageView>& PagingCarouselPage::imageView() {
    // Attached on first use: a constructor cannot yet be a superview.
    if (!imageView_->superview())
        insertSubview(imageView_, 0);
    return imageView_;
}

void PagingCarouselPage::boundsDidChange() {
    View::boundsDidChange();
    imageView_->setFrame({0, 0, frame().width(), frame().height()});
}

}  // namespace ui
