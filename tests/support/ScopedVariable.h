#pragma once

#include <optional>
#include <string>

namespace testsupport {

// An environment variable set (or, with none, unset) for one scope, as it was afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value);

    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace testsupport
