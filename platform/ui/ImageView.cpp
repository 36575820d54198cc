/*
 * Holds the picture and optional highlighted picture, redrawing only when the main picture's
 * pointer actually changes.
 */
#include "platform/ui/ImageView.h"

namespace ui {

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    // Image views ignore touches until enabled, so taps pass to views below.
    setUserInteractionEnabled(false);
}

std::shared_ptr<ImageView> ImageView::create(const gfx::Rect& frame) {
    return std::shared_ptr<ImageView>(new ImageView(frame));
}

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<gfx::Image> image) {
    // A null image gives a zero-size frame at the origin.
    gfx::Size size = image ? image->size() : gfx::Size{};
    auto view = create(gfx::Rect({0, 0}, size));
    view->setImage(std::move(image));
    return view;
}

void ImageView::setImage(std::shared_ptr<gfx::Image> image) {
    // Compares pointers, so the same image object never triggers a redraw.
    if (image == image_)
        return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setImageNamed(const std::string& name) {
    setImage(gfx::Image::named(name));
}

std::shared_ptr<gfx::Image> ImageView::currentImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

}  // namespace ui
