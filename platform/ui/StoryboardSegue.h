#pragma once

#include <memory>
#include <string>

namespace ui {

class ViewController;

// One transition being performed: what prepareForSegue receives.
class StoryboardSegue {
  public:
    enum class Kind { Push, Present };

    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination, Kind kind);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
    const std::shared_ptr<ViewController>& destinationViewController() const {
        return destination_;
    }
    Kind kind() const { return kind_; }

    // Pushes the destination on the source's navigation controller (presents it when the
    // source has none), or presents it; animated.
    void perform();

  private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    Kind kind_;
};

}  // namespace ui
