/*
 * Shows the item's HTML description under a fixed title and rule, and feeds the page's measured
 * height back into the row. assignData remembers the table, makes this cell the web view's
 * delegate and loads the record's "detail". webViewDidFinishLoad asks the page for its height,
 * stores it in a process-wide map keyed by that HTML and reloads the table. calcHeight then adds
 * the stored height to the base, and layoutSubviews stretches the web view over the extra space.
 */
#include "catalogue/GoodsDetailDescCell.h"

#include <cstdlib>

#include "platform/ui/Label.h"

namespace {

std::optional<std::map<std::string, double>>& cache() {
    static std::optional<std::map<std::string, double>> heights;
    return heights;
}

// Returns text only when the record is an object with a string under "detail"; null, missing or
// non-string values give nullopt, and the row keeps its base height.
std::optional<std::string> detailOf(const nlohmann::json& data) {
    if (!data.is_object())
        return std::nullopt;
    auto detail = data.find("detail");
    if (detail == data.end() || !detail->is_string())
        return std::nullopt;
    return detail->get<std::string>();
}

}  // namespace

GoodsDetailDescCell::GoodsDetailDescCell()
    : ui::TableViewCell("GoodsDetailDescCell", {0, 0, 375, kBaseHeight}) {}

std::shared_ptr<GoodsDetailDescCell> GoodsDetailDescCell::create() {
    auto cell = std::shared_ptr<GoodsDetailDescCell>(new GoodsDetailDescCell());
    cell->setSelectionStyle(SelectionStyle::None);
    const auto& content = cell->contentView();
    auto title = ui::Label::create({15, 0, 345, 44});
    title->setText("详情介绍");
    title->setFont(gfx::Font::boldSystemFont(15));
    content->addSubview(title);
    auto line = ui::View::create({0, 44, 375, 0.5});
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    content->addSubview(line);
    auto web = ui::WebView::create({0, kBaseHeight, 375, 0});
    content->addSubview(web);
    cell->uiContent = web;
    return cell;
}

const std::optional<std::map<std::string, double>>& GoodsDetailDescCell::heightCache() {
    return cache();
}

void GoodsDetailDescCell::resetHeightCache() {
    cache().reset();
}

double GoodsDetailDescCell::calcHeight(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    auto html = detailOf(data);
    if (!cache() || !html)
        return kBaseHeight;
    auto height = cache()->find(*html);
    // Example: a page measured at 600 gives a row of 644.5, and HTML that has not been measured
    // yet stays at 44.5.
    return height == cache()->end() ? kBaseHeight : kBaseHeight + height->second;
}

void GoodsDetailDescCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (auto web = uiContent.lock()) {
        const gfx::Rect b = contentView()->bounds();
        // The height is clamped at zero, so a row still at its base height gives the web view no
        // room instead of a negative frame.
        web->setFrame({0, kBaseHeight, b.width(), std::max(0.0, b.height() - kBaseHeight)});
    }
}

void GoodsDetailDescCell::assignData(ui::TableView& tableView, const nlohmann::json& data) {
    tView = std::static_pointer_cast<ui::TableView>(tableView.shared_from_this());
    auto html = detailOf(data);
    auto web = uiContent.lock();
    if (!web)
        return;
    web->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(
        std::static_pointer_cast<GoodsDetailDescCell>(shared_from_this())));
    web->scrollView()->setBounces(false);
    // The same page again would only measure what is known: keep the one that is shown.
    if (html && htmlStr == html && web->page() && web->page()->html == html)
        return;
    htmlStr = html;
    // A missing detail loads an empty page, and webViewDidFinishLoad stops at its nullopt check
    // without measuring it.
    web->loadHTMLString(html.value_or(""), "");
}

void GoodsDetailDescCell::webViewDidFinishLoad(ui::WebView& webView) {
    if (!cache())
        cache().emplace();
    if (!htmlStr || htmlStr->empty())
        return;
    // Measured once per HTML: a height that differs on a later load must not reload the table
    // again and again.
    if (cache()->count(*htmlStr))
        return;
    // strtod gives 0 for an answer that is not a number, and that 0 is still stored, so the page
    // is never measured again.
    const std::string answer = webView.stringByEvaluatingJavaScriptFromString("document.height");
    (*cache())[*htmlStr] = std::strtod(answer.c_str(), nullptr);
    if (auto table = tView.lock())
        table->reloadData();
}
