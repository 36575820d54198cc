#pragma once

#include <memory>

#include "platform/services/qq/NewsObject.h"

namespace services::qq {

// A share for the QQ application. The content is shared, so that a flag set on the news
// object after the request was made still counts.
struct SendRequest {
    std::shared_ptr<NewsObject> content;
};

// What the send operations answer at once.
enum SendResult : int {
    kSendOk = 0,
    kSendNotInstalled = 1,  // no QQ application on the device
    kSendNotRegistered = 2,
    kSendNoContent = 3,
};

}  // namespace services::qq
