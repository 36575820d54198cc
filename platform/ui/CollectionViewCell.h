/*
 * Declares a collection item that owns a content view and a selection flag, which is cleared on
 * reuse.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewReusableView.h"

namespace ui {

// An item of a collection view: a content view that screens fill.
class CollectionViewCell : public CollectionViewReusableView {
  public:
    static std::shared_ptr<CollectionViewCell> create(const std::string& reuseIdentifier = {},
                                                      const gfx::Rect& frame = {0, 0, 50, 50});

    const std::shared_ptr<View>& contentView();
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

    void prepareForReuse() override;
    void boundsDidChange() override;

  protected:
    CollectionViewCell(const std::string& reuseIdentifier, const gfx::Rect& frame);

  private:
    std::shared_ptr<View> contentView_;
    // Only a plain flag: setting it does not start any layout or redraw.
    bool selected_ = false;
};

}  // namespace ui
