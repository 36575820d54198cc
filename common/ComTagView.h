#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Texts shown as rounded, bordered tags in rows that wrap at the view's width, 5 points apart.
// The rows are laid out again whenever the view is drawn; the view's own size never changes.
class ComTagView : public ui::View {
  public:
    static std::shared_ptr<ComTagView> create(const gfx::Rect& frame = {});

    std::vector<std::string> tagAry;
    std::vector<std::shared_ptr<ui::Label>> tagViewAry;

    // Replaces every subview with one label per text.
    void addTags(const std::vector<std::string>& texts);
    void layoutTags();
    void drawRect(const gfx::Rect& rect) override;

    static constexpr double kFontSize = 13;
    static constexpr double kSpacing = 5;

  protected:
    explicit ComTagView(const gfx::Rect& frame);
};
