#pragma once

#include <string>

#include "platform/services/wechat/MediaMessage.h"

namespace services::wechat {

// Where a shared message goes.
enum Scene : int {
    kSceneChat = 0,
    kSceneTimeline = 1,
};

// Shares a plain text (textOnly) or a media message to a chat or the timeline.
struct SendMessageRequest {
    bool textOnly = false;
    std::string text;  // read only when textOnly
    MediaMessage message;
    int scene = kSceneChat;
};

}  // namespace services::wechat
