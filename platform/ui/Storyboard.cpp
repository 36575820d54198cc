/*
 * Holds scene factories by identifier, and transitions keyed by the pair of source class name and
 * identifier. performSegue finds the transition by source.className(), instantiates the
 * destination scene (which attaches this storyboard to it), lets the source prepare, and then
 * performs the transition. A failed lookup or a failed instantiation logs one line and returns
 * false before the source hears of anything.
 */
#include "platform/ui/Storyboard.h"

#include "platform/foundation/Log.h"

namespace ui {

Storyboard::Storyboard(std::string name) : name_(std::move(name)) {}

std::shared_ptr<Storyboard> Storyboard::create(const std::string& name) {
    return std::shared_ptr<Storyboard>(new Storyboard(name));
}

void Storyboard::registerScene(const std::string& identifier, Factory factory) {
    // Registering an identifier again replaces its factory.
    scenes_[identifier] = std::move(factory);
}

bool Storyboard::hasScene(const std::string& identifier) const {
    return scenes_.count(identifier) != 0;
}

void Storyboard::registerSegue(const std::string& sourceClass, const std::string& identifier,
                               const std::string& destination, StoryboardSegue::Kind kind) {
    // Registering the same source class and identifier again replaces the transition.
    segues_[{sourceClass, identifier}] = Segue{destination, kind};
}

std::optional<Storyboard::Segue> Storyboard::segue(const std::string& sourceClass,
                                                   const std::string& identifier) const {
    auto it = segues_.find({sourceClass, identifier});
    if (it == segues_.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(
    const std::string& identifier) {
    auto it = scenes_.find(identifier);
    std::shared_ptr<ViewController> vc;
    // A null factory, or one that returns null, is treated as an unknown scene.
    if (it != scenes_.end() && it->second)
        vc = it->second();
    if (!vc) {
        foundation::logLine("ui: storyboard \"" + name_ + "\" has no scene \"" + identifier + "\"");
        return nullptr;
    }
    // shared_from_this needs the storyboard to be owned by a shared_ptr, which create provides.
    vc->setStoryboard(shared_from_this());
    return vc;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    // Uses whatever setInitialScene stored. An identifier with no registered scene logs a line and
    // returns null.
    return instantiateViewControllerWithIdentifier(initial_);
}

bool Storyboard::performSegue(ViewController& source, const std::string& identifier,
                              const Sender& sender) {
    auto found = segue(source.className(), identifier);
    if (!found) {
        foundation::logLine("ui: " + source.className() + " has no transition \"" + identifier +
                            "\"");
        return false;
    }
    auto destination = instantiateViewControllerWithIdentifier(found->destination);
    if (!destination)
        return false;
    // source.shared_from_this needs the source to be owned by a shared_ptr.
    StoryboardSegue transition(identifier, source.shared_from_this(), destination, found->kind);
    // prepareForSegue runs before perform, so the source can configure the destination before it
    // is shown.
    source.prepareForSegue(transition, sender);
    transition.perform();
    return true;
}

}  // namespace ui
