#pragma once

#include <memory>
#include <string>

#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

// Shows a picture placed by its content mode. Not interactive unless told so.
class ImageView : public View {
  public:
    static std::shared_ptr<ImageView> create(const gfx::Rect& frame = {});
    static std::shared_ptr<ImageView> create(std::shared_ptr<gfx::Image> image);

    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image);
    // The named resource image (none when it is missing).
    void setImageNamed(const std::string& name);
    const std::shared_ptr<gfx::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<gfx::Image> image) {
        highlightedImage_ = std::move(image);
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    gfx::ContentMode contentMode() const { return contentMode_; }
    void setContentMode(gfx::ContentMode mode) { contentMode_ = mode; }

    // What shows now: the highlighted picture when highlighted and set, else the picture.
    std::shared_ptr<gfx::Image> currentImage() const;

  protected:
    explicit ImageView(const gfx::Rect& frame);

  private:
    std::shared_ptr<gfx::Image> image_;
    std::shared_ptr<gfx::Image> highlightedImage_;
    bool highlighted_ = false;
    gfx::ContentMode contentMode_ = gfx::ContentMode::ScaleToFill;
};

}  // namespace ui
