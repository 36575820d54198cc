#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/HMenuView.h"
#include "platform/ui/View.h"

// The catalogue's two-row category menu, built from the "content_menu" array. Each entry is
// "title:id"; an entry with sub-entries opens a second row and reports the sub-entry's id.
class GoodsListMenuView : public ui::View {
  public:
    static std::shared_ptr<GoodsListMenuView> create(const gfx::Rect& frame = {});

    // Level 0 for the first row, 1 for the second; the id is none for an entry without one.
    std::function<void(int level, const std::optional<std::string>& id)> itemHandle;
    // The height the menu needs: 32 for one row, 62 for two.
    std::function<void(double height)> heightHandle;
    std::weak_ptr<HMenuView> uiLv1Menu;
    std::weak_ptr<HMenuView> uiLv2Menu;

    // Fills the first row from the menu array; its auto-selection reports entry 0 at once.
    void assignData(const nlohmann::json& menu);
    // "title:id" split at every ":": the title is part 0, the id part 1 (none without a ":").
    static std::string readMenuTitle(const std::string& text);
    static std::optional<std::string> readMenuId(const std::string& text);

    void drawRect(const gfx::Rect& rect) override;

    static constexpr double kLv1Height = 32;
    static constexpr double kLv2Height = 30;

  protected:
    explicit GoodsListMenuView(const gfx::Rect& frame);
    void didInit();

  private:
    void onLv1Item(int index);

    std::vector<std::optional<std::string>> lv1Ids_;
    nlohmann::json entries_ = nlohmann::json::array();
};
