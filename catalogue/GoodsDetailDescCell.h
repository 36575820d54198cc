#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WebViewDelegate.h"

// The item's description: an HTML fragment in a web view whose page height, once measured, is
// remembered for that HTML by every detail screen of the process and makes the row's height.
class GoodsDetailDescCell : public ui::TableViewCell, public ui::WebViewDelegate {
  public:
    static std::shared_ptr<GoodsDetailDescCell> create();

    std::weak_ptr<ui::WebView> uiContent;
    std::weak_ptr<ui::TableView> tView;
    std::optional<std::string> htmlStr;

    // 44.5, plus the page height once it is known for the record's "detail".
    static double calcHeight(ui::TableView& tableView, const nlohmann::json& data);
    // Shows the record's "detail"; the first finished load of an HTML measures it.
    void assignData(ui::TableView& tableView, const nlohmann::json& data);

    void webViewDidFinishLoad(ui::WebView& webView) override;
    void layoutSubviews() override;

    // The measured heights by HTML; none before the first finished load (tests reset it).
    static const std::optional<std::map<std::string, double>>& heightCache();
    static void resetHeightCache();

    static constexpr double kBaseHeight = 44.5;

  protected:
    GoodsDetailDescCell();
};
