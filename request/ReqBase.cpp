#include "request/ReqBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Url.h"
#include "platform/ui/ProgressOverlay.h"

namespace {

constexpr const char* kLoadingText = "加载中";
constexpr const char* kNetworkErrorText = "网络错误";

// Secrets never reach the log: the user key, password digests, third-party tokens and codes.
constexpr std::array<std::string_view, 7> kRedactedKeys = {"key",  "pwd",   "opwd",  "access_token",
                                                           "code", "vcode", "ovcode"};

ui::ProgressOverlay& overlay() {
    return ui::ProgressOverlay::shared();
}

std::string textOr(const std::optional<std::string>& text, const std::string& fallback) {
    return text && !text->empty() ? *text : fallback;
}

// The answer's "msg" as text (a number shows its digits); empty when there is none to show.
std::string answerMsg(const nlohmann::json& answer) {
    auto it = answer.find("msg");
    if (it == answer.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    return it->is_number() ? textValue(*it) : std::string();
}

// "status" read as a 32-bit signed integer; a string, a boolean or nothing is no status.
bool isSuccess(const nlohmann::json& answer) {
    auto it = answer.find("status");
    if (it == answer.end())
        return false;
    if (it->is_number_integer() || it->is_number_unsigned())
        return static_cast<std::int32_t>(it->get<std::int64_t>()) >= 0;
    if (it->is_number_float()) {
        double v = std::clamp(it->get<double>(), double(std::numeric_limits<std::int32_t>::min()),
                              double(std::numeric_limits<std::int32_t>::max()));
        return static_cast<std::int32_t>(v) >= 0;
    }
    return false;
}

}  // namespace

void ReqBase::prepareRequest() {
    params = net::Params();
}

void ReqBase::get(SuccessBlock success, FailureBlock fail) {
    method = "GET";
    successCB = std::move(success);
    failureCB = std::move(fail);
    sendRequest();
}

void ReqBase::post(SuccessBlock success, FailureBlock fail) {
    method = "POST";
    successCB = std::move(success);
    failureCB = std::move(fail);
    sendRequest();
}

void ReqBase::postData(std::string data, SuccessBlock success, FailureBlock fail) {
    method = "POST_DATA";
    reqData = std::move(data);
    successCB = std::move(success);
    failureCB = std::move(fail);
    sendRequest();
}

void ReqBase::multiPart(MultiPartBlock body, SuccessBlock success, FailureBlock fail) {
    method = "MULTIPART";
    multiPartBC = std::move(body);
    successCB = std::move(success);
    failureCB = std::move(fail);
    sendRequest();
}

// Appended piece by piece: the line is built for every call.
void ReqBase::logCall() const {
    std::string line = getComObj()->reqObj->baseAddress();
    if (action)
        line += *action;
    line += '?';
    bool first = true;
    for (auto& [key, value] : params) {
        bool secret =
            std::find(kRedactedKeys.begin(), kRedactedKeys.end(), key) != kRedactedKeys.end();
        if (!first)
            line += '&';
        first = false;
        line += key;
        line += '=';
        line += secret ? std::string_view("***") : std::string_view(value);
    }
    foundation::logLine(line);
}

void ReqBase::sendRequest() {
    prepareRequest();
    if (!noLoadingMsg)
        overlay().showWithStatus(textOr(loadingMsg, kLoadingText),
                                 ui::ProgressOverlay::MaskType::Clear);
    logCall();

    // The handlers keep this request alive until the call has ended.
    auto self = shared_from_this();
    auto onSuccess = [self](nlohmann::json& answer) { self->onAnswer(answer); };
    auto onFailure = [self](const net::HttpError&) { self->onCallFailed(); };

    auto& client = *getComObj()->reqObj;
    const std::string name = action.value_or("");
    const std::string how = method.value_or("");
    if (how == "GET") {
        client.GET(name, params, onSuccess, onFailure);
    } else if (how == "POST") {
        client.POST(name, params, onSuccess, onFailure);
    } else if (how == "POST_DATA") {
        // The base address ends with "/", so the path keeps two slashes before the method.
        std::string url = fmt::format("{}/{}", client.baseAddress(), name);
        if (!params.empty())
            url += "?" + foundation::encodeQuery(params);
        auto request = client.requestWithURL(url, "POST", reqData.value_or(""));
        client.operationQueue().addOperation(
            client.operationWithRequest(std::move(request), onSuccess, onFailure));
    } else if (how == "MPART" || how == "MULTIPART") {
        client.POST(name, params, multiPartBC, onSuccess, onFailure);
    }
}

// A failure with no text to show shows no empty box: the overlay only goes away.
void ReqBase::failOverlay(const std::string& message) const {
    if (noFailMsg || message.empty()) {
        if (!noLoadingMsg)
            overlay().dismiss();
    } else {
        overlay().showInfoWithStatus(message);
    }
}

void ReqBase::onAnswer(nlohmann::json& answer) {
    // An empty body or one that is not an object is no usable answer, as if the call failed.
    if (!answer.is_object()) {
        failOverlay(kNetworkErrorText);
        if (failureCB)
            failureCB(nullptr);
        return;
    }
    if (!isSuccess(answer)) {
        failOverlay(answerMsg(answer));
        if (failureCB)
            failureCB(&answer);
        return;
    }
    if (noSuccessMsg) {
        if (!noLoadingMsg && !dismissLoadingMsgManual)
            overlay().dismiss();
    } else {
        overlay().showSuccessWithStatus(textOr(successMsg, answerMsg(answer)));
    }
    if (successCB)
        successCB(answer);
}

void ReqBase::onCallFailed() {
    failOverlay(kNetworkErrorText);
    if (failureCB)
        failureCB(nullptr);
}
