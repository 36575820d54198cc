#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A paragraph of the article body, wrapped in the system font of 14 at 300 s.
class FindDetailTextCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<FindDetailTextCell> create();
    // ht + 16.5, ht the paragraph's height at 300 s wide.
    static double calcHeight(ui::TableView& table, const nlohmann::json& block);

    std::weak_ptr<ui::Label> uiText;

    void assignData(const nlohmann::json& block);
    void layoutSubviews() override;

  protected:
    FindDetailTextCell();
};
