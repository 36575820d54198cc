#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// An article row of the Find feed: picture, title, description, and the like, comment and share
// buttons with the two counts. Laid out from the row's width: s = width / 320.
class FindMainCell : public ui::TableViewCell {
  public:
    // The cell as the nib makes it (320 wide).
    static std::shared_ptr<FindMainCell> create();
    static std::shared_ptr<FindMainCell> cellFromXib();
    // 270 + 150 (s - 1) + (h - 5), h the description's height in the system font of 13 at a
    // width of 300 s; not rounded.
    static double calcHeight(ui::TableView& table, const nlohmann::json& data);
    // The description's measured height at the table width.
    static double descHeight(double tableWidth, const nlohmann::json& data);

    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiDesc;
    std::weak_ptr<ui::Label> uiLikeNum;
    std::weak_ptr<ui::Label> uiCommentNum;
    std::weak_ptr<ui::Button> uiSupportBtn;
    std::weak_ptr<ui::Button> uiCommentBtn;
    std::weak_ptr<ui::Button> uiShareBtn;

    void assignData(const nlohmann::json& data);

    void layoutSubviews() override;

  protected:
    FindMainCell();
};
