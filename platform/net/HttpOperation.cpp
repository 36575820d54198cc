/*
 * Starts each operation on the transport as soon as it is queued. The queue marks the operation
 * Executing and counts it in a shared counter. The transport callback then marks it Finished,
 * lowers the count and runs the completion once.
 */
#include "platform/net/HttpOperation.h"

namespace net {

HttpOperation::HttpOperation(HttpRequest request, Completion completion)
    : request_(std::move(request)), completion_(std::move(completion)) {}

OperationQueue::OperationQueue(std::shared_ptr<CurlTransport> transport)
    : transport_(std::move(transport)) {}

void OperationQueue::addOperation(const std::shared_ptr<HttpOperation>& operation) {
    // An operation that was already added is no longer Ready, so it is never started twice.
    if (!operation || operation->state_ != HttpOperation::State::Ready)
        return;
    operation->state_ = HttpOperation::State::Executing;
    ++*open_;
    // A weak count lets a late callback skip the decrement once the queue is gone.
    std::weak_ptr<std::size_t> open = open_;
    transport_->start(operation->request_,
                      [operation, open](HttpResponse& response, const HttpError* error) {
                          operation->state_ = HttpOperation::State::Finished;
                          if (auto count = open.lock())
                              --*count;
                          // The completion is moved out and cleared before it runs, so it can
                          // never run a second time.
                          auto completion = std::move(operation->completion_);
                          operation->completion_ = nullptr;
                          if (completion)
                              completion(response, error);
                      });
}

}  // namespace net
