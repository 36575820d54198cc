#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

// A view of a collection (an item, or a section's header or footer) that goes back to the
// collection's reuse queue of its identifier when it leaves the screen.
class CollectionViewReusableView : public View {
  public:
    static std::shared_ptr<CollectionViewReusableView> create(
        const std::string& reuseIdentifier = {}, const gfx::Rect& frame = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }

    // Called as the collection hands the view out again; the override calls the base first.
    virtual void prepareForReuse() {}

  protected:
    CollectionViewReusableView(const std::string& reuseIdentifier, const gfx::Rect& frame)
        : View(frame), reuseIdentifier_(reuseIdentifier) {}

  private:
    std::string reuseIdentifier_;
};

}  // namespace ui
