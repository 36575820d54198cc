/*
 * Holds one transition's identifier, endpoints and kind, and carries it out animated. A push goes
 * to the source itself when it is a navigation controller, otherwise to its navigation controller.
 * Any other case, including a push with neither, presents the destination.
 */
#include "platform/ui/StoryboardSegue.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace ui {

StoryboardSegue::StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                                 std::shared_ptr<ViewController> destination, Kind kind)
    : identifier_(std::move(identifier)),
      source_(std::move(source)),
      destination_(std::move(destination)),
      kind_(kind) {}

void StoryboardSegue::perform() {
    // A missing source or destination makes the transition do nothing.
    if (!source_ || !destination_)
        return;
    if (kind_ == Kind::Push) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(source_);
        if (!nav)
            nav = source_->navigationController();
        if (nav) {
            nav->pushViewController(destination_, true);
            return;
        }
    }
    source_->presentViewController(destination_, true);
}

}  // namespace ui
