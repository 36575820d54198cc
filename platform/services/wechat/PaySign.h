#pragma once

#include <string>

#include "platform/services/wechat/PayRequest.h"

namespace services::wechat {

// The sign WeChat Pay expects of a pay request: upper-case hex MD5 of
// "appid=..&noncestr=..&package=..&partnerid=..&prepayid=..&timestamp=..&key=<merchant key>",
// the time stamp as its unsigned decimal. WeChat's side checks requests with it.
std::string paySign(const std::string& appId, const PayRequest& request,
                    const std::string& merchantKey);

}  // namespace services::wechat
