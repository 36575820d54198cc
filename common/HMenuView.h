#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// A horizontal, scrollable strip of title buttons of one width. A choice is reported to
// itemHandle first, then the chosen title is coloured and the underline slides under it.
class HMenuView : public ui::View {
  public:
    static std::shared_ptr<HMenuView> create(const gfx::Rect& frame = {});

    std::function<void(int index)> itemHandle;
    bool showInsp = true;     // underline under the chosen item
    bool showHLTitle = true;  // colour the chosen title
    bool autoSelect = true;   // choose item 0 as soon as titles are assigned
    double cellWidth = 60.0;
    int textFontSize = 13;
    std::weak_ptr<ui::ScrollView> uiMenuView;  // owned by this view
    std::weak_ptr<ui::View> uiInspView;        // owned by the strip; none until first needed
    std::vector<std::shared_ptr<ui::Button>> btnAry;

    void drawRect(const gfx::Rect& rect) override;

    // Rebuilds the items from the titles.
    void assignData(const std::vector<std::string>& titles);
    // A choice: also the action of every item button.
    void onItemClick(ui::Button& button);

    static gfx::Color titleColor();      // RGB(88,81,83)
    static gfx::Color highlightColor();  // RGB(36,188,255), chosen title and underline
    static constexpr double kInspHeight = 2;
    static constexpr double kInspDuration = 0.2;

  protected:
    explicit HMenuView(const gfx::Rect& frame);
    void didInit();
};
