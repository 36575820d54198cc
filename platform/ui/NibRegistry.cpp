#include "platform/ui/NibRegistry.h"

#include "platform/foundation/Log.h"

namespace ui {

namespace {
std::unique_ptr<NibRegistry>& instance() {
    static std::unique_ptr<NibRegistry> registry;
    return registry;
}
}  // namespace

NibRegistry& NibRegistry::shared() {
    if (!instance())
        instance() = std::make_unique<NibRegistry>();
    return *instance();
}

void NibRegistry::resetShared() {
    instance() = std::make_unique<NibRegistry>();
}

void NibRegistry::registerNib(const std::string& name, Loader loader) {
    loaders_[name] = std::move(loader);
}

std::vector<std::shared_ptr<View>> NibRegistry::loadNibNamed(const std::string& name) const {
    auto it = loaders_.find(name);
    if (it == loaders_.end() || !it->second) {
        foundation::logLine("ui: no nib named \"" + name + "\"");
        return {};
    }
    return it->second();
}

}  // namespace ui
