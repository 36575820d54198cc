/*
 * Keeps one shared registry, made on first use, that maps nib names to builders, and loads a nib
 * by running its builder with the given owner. The owner-less overload wraps its builder in one
 * that ignores the owner. An empty builder is stored as an empty entry, and loading treats that
 * entry like an unknown name.
 */
#include "platform/ui/NibRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
std::unique_ptr<NibRegistry>& nibInstance() {
    static std::unique_ptr<NibRegistry> registry;
    return registry;
}
}  // namespace

NibRegistry& NibRegistry::shared() {
    if (!nibInstance())
        nibInstance() = std::make_unique<NibRegistry>();
    return *nibInstance();
}

// Drops every registration by replacing the instance with a new, empty one.
void NibRegistry::resetShared() {
    nibInstance() = std::make_unique<NibRegistry>();
}

void NibRegistry::registerNib(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void NibRegistry::registerNib(const std::string& name, std::function<Objects()> builder) {
    // Stored empty rather than wrapped, so that loadNibNamed still sees no builder and logs the
    // name as missing.
    if (!builder) {
        builders_[name] = nullptr;
        return;
    }
    builders_[name] = [builder = std::move(builder)](const std::shared_ptr<ViewController>&) {
        return builder();
    };
}

NibRegistry::Objects NibRegistry::loadNibNamed(const std::string& name,
                                               const std::shared_ptr<ViewController>& owner) const {
    auto it = builders_.find(name);
    if (it == builders_.end() || !it->second) {
        foundation::logLine("ui: no nib named \"" + name + "\"");
        return {};
    }
    // A copy: a builder may register nibs of its own while it runs.
    auto builder = it->second;
    return builder(owner);
}

}  // namespace ui
