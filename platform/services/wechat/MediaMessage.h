#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"

namespace services::wechat {

// A link to a web page, the media of a shared message.
struct WebPageObject {
    std::string webpageUrl;
};

// What a chat or the timeline shows of a shared web page.
struct MediaMessage {
    std::string title;
    std::string description;
    WebPageObject mediaObject;
    std::shared_ptr<gfx::Image> thumbImage;  // none: no thumbnail
};

}  // namespace services::wechat
