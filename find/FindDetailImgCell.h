#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A picture of the article body. Its height follows the picture's shape once the picture has
// been seen: sizes are cached by address for the life of the process, so each picture redraws
// its table at most once.
class FindDetailImgCell : public ui::TableViewCell {
  public:
    static std::shared_ptr<FindDetailImgCell> create();
    // 300 s x height / width + 16 once the size is known, else 160.
    static double calcHeight(ui::TableView& table, const nlohmann::json& block);

    // The cached size of a picture address; none before its first arrival.
    static std::optional<gfx::Size> cachedSize(const std::string& url);
    // Stores the first size of an address; false when one was there (or the size is empty).
    static bool cacheSize(const std::string& url, gfx::Size size);
    static void clearSizeCache();  // tests

    std::weak_ptr<ui::ImageView> uiPicture;

    // Loads the block's picture; its first arrival redraws the table.
    void assignData(const std::shared_ptr<ui::TableView>& table, const nlohmann::json& block);
    void layoutSubviews() override;

  protected:
    FindDetailImgCell();
};
