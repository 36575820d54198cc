/*
 * Forwards an image view's loads and cancellations to the shared web image loader.
 */
#include "platform/net/ImageViewWebImage.h"

#include <utility>

namespace net {

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     WebImageLoader::Completion completion) {
    WebImageLoader::shared().setImageWithURL(view, url, std::move(completion));
}

void cancelCurrentImageLoad(const ui::ImageView& view) {
    WebImageLoader::shared().cancelCurrentImageLoad(view);
}

}  // namespace net
