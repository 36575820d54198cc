#pragma once

// Image views load their picture by URL through the shared web image loader.

#include <memory>
#include <string>

#include "platform/net/WebImageLoader.h"
#include "platform/ui/ImageView.h"

namespace net {

// The view shows the picture at the URL once it is here; a newer URL for the view cancels this
// load, and a failed load leaves the view as it was. The completion runs from the run loop.
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     WebImageLoader::Completion completion = {});
// Stops the view's current load: its answer will not reach the view.
void cancelCurrentImageLoad(const ui::ImageView& view);

}  // namespace net
