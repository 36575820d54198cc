#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// The application's nib files, registered in code: a nib name makes fresh top-level views.
class NibRegistry {
  public:
    using Loader = std::function<std::vector<std::shared_ptr<View>>()>;

    static NibRegistry& shared();
    static void resetShared();

    void registerNib(const std::string& name, Loader loader);
    bool hasNib(const std::string& name) const { return loaders_.count(name) != 0; }
    // The top-level views of a new copy of the nib; none (and one log line) for an unknown name.
    std::vector<std::shared_ptr<View>> loadNibNamed(const std::string& name) const;

  private:
    std::map<std::string, Loader> loaders_;
};

}  // namespace ui
