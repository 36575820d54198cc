/*
 * Sets or unsets an environment variable for one scope and restores on destruction the value it
 * had, unsetting it when there was none.
 */
#include "tests/support/ScopedVariable.h"

#include <stdlib.h>

namespace testsupport {

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value)
    : name_(name) {
    // Copied into old_ before set() can overwrite the variable.
    if (const char* old = ::getenv(name))
        old_ = old;
    set(value);
}

ScopedVariable::~ScopedVariable() {
    set(old_);
}

void ScopedVariable::set(const std::optional<std::string>& value) {
    if (value)
        ::setenv(name_, value->c_str(), 1);
    else
        ::unsetenv(name_);
}

}  // namespace testsupport
