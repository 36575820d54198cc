#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"

// A catalogue row: picture, title, description (as high as its text), show information and
// price (as wide as its text). Filled from a catalogue item or from a favourite.
class GoodsContentCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<GoodsContentCell> create(const std::string& reuseIdentifier = "cell");

    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDesc;
    std::weak_ptr<ui::Label> uiShowInfo;
    std::weak_ptr<ui::Label> uiPrice;
    std::weak_ptr<ui::LayoutConstraint> uiDescHeight;
    std::weak_ptr<ui::LayoutConstraint> uiPriceWidth;

    // A catalogue item: "price" in cents when it is a number, else no price.
    void assignData(const nlohmann::json& data);
    // A favourite: "price" in whole yuan; the description keeps its height.
    void assignFavData(const nlohmann::json& data);

    static constexpr double kHeight = 120;

  protected:
    GoodsContentCell(const std::string& reuseIdentifier, const gfx::Rect& frame);

  private:
    void build();
    void assignTexts(const nlohmann::json& data);
    void setPriceText(const std::string& text);
};
