/*
 * Builds the three article views the Find cells share and fills them from an article record. Each
 * add function creates a view, styles it and adds it to the given content view. The caller keeps
 * the returned pointer. assignFindArticle takes weak pointers, so a view that is already gone is
 * just skipped.
 */
#include "find/FindArticleViews.h"

#include "common/ComValue.h"
#include "find/FindDetailText.h"
#include "platform/graphics/Font.h"
#include "platform/net/ImageViewWebImage.h"

std::shared_ptr<ui::ImageView> addFindPicture(ui::View& content) {
    auto picture = ui::ImageView::create();
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    // The grey background shows until setImageWithURL loads the picture.
    picture->setBackgroundColor(gfx::Color::white(0.92));
    content.addSubview(picture);
    return picture;
}

std::shared_ptr<ui::Label> addFindTitle(ui::View& content, double fontSize) {
    auto title = ui::Label::create();
    title->setFont(gfx::Font::systemFont(fontSize));
    content.addSubview(title);
    return title;
}

std::shared_ptr<ui::Label> addFindDescription(ui::View& content, double fontSize) {
    auto desc = ui::Label::create();
    desc->setFont(gfx::Font::systemFont(fontSize));
    desc->setTextColor(gfx::Color::darkGrayColor());
    desc->setNumberOfLines(0);
    content.addSubview(desc);
    return desc;
}

// The title and description take the record's text as recordText reads it; the picture is loaded
// from the "img" address.
void assignFindArticle(const std::weak_ptr<ui::Label>& title,
                       const std::weak_ptr<ui::Label>& description,
                       const std::weak_ptr<ui::ImageView>& picture, const nlohmann::json& data) {
    if (auto label = title.lock())
        label->setText(recordText(data, "title"));
    if (auto label = description.lock())
        label->setText(recordText(data, "desc"));
    if (auto view = picture.lock())
        net::setImageWithURL(view, recordText(data, "img"));
}
