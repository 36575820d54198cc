#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Label;

// A row of a table: a content view that screens fill, an optional text label, an accessory and
// a selection look. A cell with a reuse identifier goes back to its table's reuse queue when it
// leaves the screen.
class TableViewCell : public View {
  public:
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    static std::shared_ptr<TableViewCell> create(const std::string& reuseIdentifier = {},
                                                 const gfx::Rect& frame = {0, 0, 320, 44});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }

    // Screens add their subviews here.
    const std::shared_ptr<View>& contentView();
    // Made on first use, inside the content view.
    std::shared_ptr<Label> textLabel();

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type) { accessoryType_ = type; }
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Called as the table hands the cell out again; the override calls the base first.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void boundsDidChange() override;

  protected:
    TableViewCell(const std::string& reuseIdentifier, const gfx::Rect& frame);

  private:
    void placeContent();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    AccessoryType accessoryType_ = AccessoryType::None;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false;
};

}  // namespace ui
