#pragma once

// The answer envelope every server method replies with: {"status", "msg", "data"}.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace devserver {

// Status values the application tells apart, and our own failure kinds (all below zero).
enum Status : int {
    kStatusOk = 0,
    kStatusAlreadyDone = -1,  // the like or favourite exists already
    kStatusBadKey = -2,       // user key missing or no longer valid: the application signs in
    kStatusFailed = -3,       // the request was understood and refused (wrong password, ...)
    kStatusBadRequest = -4,   // unknown method or missing parameter
    kStatusServerError = -5,  // a handler failed unexpectedly
};

namespace envelope {

nlohmann::json ok(nlohmann::json data = "", const std::string& msg = "成功");
nlohmann::json fail(int status, const std::string& msg);

}  // namespace envelope

// Thrown by a handler to end its call with a failure envelope.
class CallFailure : public std::runtime_error {
  public:
    CallFailure(int status, const std::string& msg) : std::runtime_error(msg), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

}  // namespace devserver
