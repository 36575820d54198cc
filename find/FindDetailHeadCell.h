#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The article's head: picture, round icon, title and description.
class FindDetailHeadCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<FindDetailHeadCell> create();
    // 220 + 160 (s - 1) + (hd - 40), hd the description's height in the system font of 14 at
    // 308 s wide.
    static double calcHeight(ui::TableView& table, const nlohmann::json& data);

    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::ImageView> uiIcon;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDesc;

    void assignData(const nlohmann::json& data);
    void layoutSubviews() override;

  protected:
    FindDetailHeadCell();
};
