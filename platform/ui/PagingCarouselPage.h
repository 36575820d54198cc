#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace ui {

// A page of a paging carousel: an image view filling the page.
class PagingCarouselPage : public View {
  public:
    static std::shared_ptr<PagingCarouselPage> create(const gfx::Rect& frame = {});

    const std::shared_ptr<ImageView>& imageView();

    void boundsDidChange() override;

  protected:
    explicit PagingCarouselPage(const gfx::Rect& frame);

  private:
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace ui
