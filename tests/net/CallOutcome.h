#pragma once

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

// What one client call ended with, and the completions that record it (they must not outlive
// it).
struct CallOutcome {
    int successes = 0;
    int failures = 0;
    nlohmann::json answer;
    net::HttpError error;

    bool done() const { return successes + failures > 0; }
    net::HttpClient::Success onSuccess() {
        return [this](nlohmann::json& json) {
            ++successes;
            answer = json;
        };
    }
    net::HttpClient::Failure onFailure() {
        return [this](const net::HttpError& failure) {
            ++failures;
            error = failure;
        };
    }
};
