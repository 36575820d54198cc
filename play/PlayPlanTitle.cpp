/*
 * Builds a collection header holding one label, inset 15 points from each side and resizing with
 * the header. uiTitle holds the label only weakly, since the subview list owns it, so a data
 * source can set its text later.
 */
#include "play/PlayPlanTitle.h"

std::shared_ptr<PlayPlanTitle> PlayPlanTitle::create(const gfx::Rect& frame) {
    auto view = std::shared_ptr<PlayPlanTitle>(new PlayPlanTitle(frame));
    auto label = ui::Label::create({15, 0, frame.width() - 30, frame.height()});
    label->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    label->setFont(gfx::Font::systemFont(15));
    label->setTextColor(gfx::Color::rgb255(88, 81, 83));
    view->addSubview(label);
    view->uiTitle = label;
    return view;
}

PlayPlanTitle::PlayPlanTitle(const gfx::Rect& frame)
    : ui::CollectionViewReusableView(kReuseId, frame) {}
