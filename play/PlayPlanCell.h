#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

// A time or a price of a performance's plan, drawn as a bordered box; the chosen one is blue.
class PlayPlanCell : public ui::CollectionViewCell {
  public:
    static std::shared_ptr<PlayPlanCell> create(const gfx::Rect& frame = {0, 0, 100, 44});

    std::weak_ptr<ui::Label> uiContent;

    // A time row: its date over its weekday and time.
    void assignTimeData(const nlohmann::json& row, bool selected);
    // A price row: its price; grey when none is left.
    void assignPriceData(const nlohmann::json& row, bool selected);

    static constexpr const char* kReuseId = "PlayPlanCell";

  protected:
    explicit PlayPlanCell(const gfx::Rect& frame);

  private:
    void build();
    void paint(const std::string& text, const gfx::Color& background, bool selected);
};
