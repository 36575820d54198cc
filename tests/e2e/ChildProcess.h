#pragma once

#include <string>
#include <vector>

namespace e2e {

// Runs a program with its arguments, standard output and error collected together; a program
// still running after `timeoutSeconds` is killed.
struct ChildResult {
    int exitStatus = -1;  // -1 when it did not exit by itself
    bool timedOut = false;
    std::string output;
};

ChildResult runChild(const std::vector<std::string>& argv, double timeoutSeconds);

}  // namespace e2e
