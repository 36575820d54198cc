#pragma once

#include <cstddef>
#include <memory>

#include "platform/net/CurlTransport.h"

namespace net {

// One request with its completion, run by an operation queue. The completion runs once, from
// the run loop, and is released right after.
class HttpOperation {
  public:
    using Completion = CurlTransport::Done;

    HttpOperation(HttpRequest request, Completion completion);

    const HttpRequest& request() const { return request_; }
    bool isExecuting() const { return state_ == State::Executing; }
    bool isFinished() const { return state_ == State::Finished; }

  private:
    friend class OperationQueue;
    enum class State { Ready, Executing, Finished };

    HttpRequest request_;
    Completion completion_;
    State state_ = State::Ready;
};

// Starts every operation added to it at once; the transfers run side by side on the loop.
class OperationQueue {
  public:
    explicit OperationQueue(std::shared_ptr<CurlTransport> transport);

    // An operation that was already added is left alone.
    void addOperation(const std::shared_ptr<HttpOperation>& operation);
    std::size_t operationCount() const { return *open_; }

  private:
    std::shared_ptr<CurlTransport> transport_;
    std::shared_ptr<std::size_t> open_ = std::make_shared<std::size_t>(0);
};

}  // namespace net
