#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The scenes and transitions of a storyboard, registered in code by the application.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
  public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;
    struct Segue {
        std::string destination;  // a scene identifier
        StoryboardSegue::Kind kind;
    };

    static std::shared_ptr<Storyboard> create(const std::string& name = "Main");
    const std::string& name() const { return name_; }

    // A scene by its identifier (by convention its class name).
    void registerScene(const std::string& identifier, Factory factory);
    bool hasScene(const std::string& identifier) const;
    void setInitialScene(const std::string& identifier) { initial_ = identifier; }
    const std::string& initialScene() const { return initial_; }
    // A transition that controllers of `sourceClass` (their className()) can perform.
    void registerSegue(const std::string& sourceClass, const std::string& identifier,
                       const std::string& destination, StoryboardSegue::Kind kind);
    std::optional<Segue> segue(const std::string& sourceClass, const std::string& identifier) const;

    // A new controller of the scene, which remembers this storyboard; none (and one log line)
    // for an unknown scene.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(
        const std::string& identifier);
    std::shared_ptr<ViewController> instantiateInitialViewController();

    // Makes the destination, calls source.prepareForSegue, then performs the transition. An
    // unknown transition logs one line and does nothing (false).
    bool performSegue(ViewController& source, const std::string& identifier, const Sender& sender);

  protected:
    explicit Storyboard(std::string name);

  private:
    std::string name_;
    std::string initial_;
    std::map<std::string, Factory> scenes_;
    std::map<std::pair<std::string, std::string>, Segue> segues_;
};

}  // namespace ui
