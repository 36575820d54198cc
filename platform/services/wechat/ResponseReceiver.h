#pragma once

#include "platform/services/wechat/Responses.h"

namespace services::wechat {

// A screen that receives the WeChat application's answers. The library holds it weakly.
class ResponseReceiver {
  public:
    virtual ~ResponseReceiver() = default;
    virtual void onResponse(const BaseResponse& response) = 0;
};

}  // namespace services::wechat
