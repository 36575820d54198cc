#pragma once

// One call of the application server: the request class names the server method and fills the
// parameters; this layer sends the call, shows the progress overlay and messages, judges the
// answer's "status" and ends the call in exactly one of the caller's two blocks, from the run
// loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpTypes.h"
#include "platform/net/MultipartFormData.h"

class ReqBase : public std::enable_shared_from_this<ReqBase> {
  public:
    // The answer can be changed in place and kept.
    using SuccessBlock = std::function<void(nlohmann::json& answer)>;
    // The failed answer, or none when the call itself failed or the answer was not an object.
    using FailureBlock = std::function<void(nlohmann::json* answer)>;
    using MultiPartBlock = std::function<void(net::MultipartFormData& form)>;

    virtual ~ReqBase() = default;

    std::optional<std::string> loadingMsg;  // none or empty: "加载中"
    std::optional<std::string> successMsg;  // none or empty: the answer's "msg"
    bool noLoadingMsg = false;
    bool dismissLoadingMsgManual = false;  // a success without message leaves the overlay up
    bool noSuccessMsg = true;
    bool noFailMsg = false;
    std::optional<std::string> action;   // the server method name
    net::Params params;                  // rebuilt at every send, in the record's order
    std::optional<std::string> method;   // "GET", "POST", "POST_DATA", "MULTIPART" or "MPART"
    std::optional<std::string> reqData;  // raw body of a "POST_DATA" call
    SuccessBlock successCB;
    FailureBlock failureCB;
    MultiPartBlock multiPartBC;

    // Starts params afresh; request classes add their record's fields.
    virtual void prepareRequest();

    void get(SuccessBlock success, FailureBlock fail);
    void post(SuccessBlock success, FailureBlock fail);
    void postData(std::string data, SuccessBlock success, FailureBlock fail);
    void multiPart(MultiPartBlock body, SuccessBlock success, FailureBlock fail);
    void sendRequest();

  protected:
    ReqBase() = default;

  private:
    void logCall() const;
    void onAnswer(nlohmann::json& answer);
    void onCallFailed();
    void failOverlay(const std::string& message) const;
};
