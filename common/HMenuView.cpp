/*
 * Builds and drives a horizontal tab strip. create constructs the view, then didInit sets the
 * defaults and adds a scroll view held weakly in uiMenuView. assignData replaces btnAry with one
 * button per title, laid out at cellWidth steps and each wired to onItemClick, and with autoSelect
 * chooses item 0 at once. onItemClick reports the button's tag to itemHandle, recolours the titles
 * and moves the underline view uiInspView, creating it inside the strip on first use.
 */
#include "common/HMenuView.h"

#include "platform/graphics/Font.h"

HMenuView::HMenuView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<HMenuView> HMenuView::create(const gfx::Rect& frame) {
    auto view = std::shared_ptr<HMenuView>(new HMenuView(frame));
    // Setup runs only after the shared_ptr owns the view, so shared_from_this works in later
    // calls.
    view->didInit();
    return view;
}

gfx::Color HMenuView::titleColor() {
    return gfx::Color::rgb255(88, 81, 83);
}

gfx::Color HMenuView::highlightColor() {
    return gfx::Color::rgba(36 / 255.0, 188 / 255.0, 1.0);
}

void HMenuView::didInit() {
    showInsp = true;
    showHLTitle = true;
    autoSelect = true;
    cellWidth = 60.0;
    textFontSize = 13;
    btnAry.clear();

    // Sized to the bounds at creation; drawRect resizes it afterwards.
    auto strip = ui::ScrollView::create(bounds());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    addSubview(strip);
    uiMenuView = strip;
}

void HMenuView::drawRect(const gfx::Rect& rect) {
    ui::View::drawRect(rect);
    if (auto strip = uiMenuView.lock())
        strip->setFrame(rect);
}

void HMenuView::assignData(const std::vector<std::string>& titles) {
    // Holds the view alive while the buttons are rebuilt and itemHandle runs, even if the handler
    // drops the menu.
    auto keep = shared_from_this();
    for (auto& button : btnAry)
        button->removeFromSuperview();
    btnAry.clear();

    auto strip = uiMenuView.lock();
    const double height = frame().height();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Item i starts at i * cellWidth: with width 60, the third item spans x 120 to 180.
        auto button = ui::Button::create({i * cellWidth, 0, cellWidth, height});
        button->setTitle(titles[i], ui::ControlState::Normal);
        button->setTitleColor(titleColor(), ui::ControlState::Normal);
        button->titleLabel()->setFont(
            gfx::Font::withFamilyAndFace("System", "Light", textFontSize));
        // The tag is the index that onItemClick reports and uses to place the underline.
        button->setTag(static_cast<int>(i));
        button->addTarget(this, &HMenuView::onItemClick, ui::ControlEvent::TouchUpInside);
        if (strip)
            strip->addSubview(button);
        btnAry.push_back(button);
        // Chosen before the further buttons exist: the block hears of 0 from inside this call.
        if (i == 0 && autoSelect)
            onItemClick(*button);
    }

    if (auto insp = uiInspView.lock())
        insp->setHidden(btnAry.empty());
    if (strip)
        strip->setContentSize({titles.size() * cellWidth, height});
}

void HMenuView::onItemClick(ui::Button& button) {
    auto keep = shared_from_this();
    const int index = button.tag();
    if (itemHandle)
        itemHandle(index);

    if (showHLTitle) {
        for (auto& item : btnAry)
            item->setTitleColor(item.get() == &button ? highlightColor() : titleColor(),
                                ui::ControlState::Normal);
    }

    if (showInsp) {
        auto strip = uiMenuView.lock();
        if (!strip)
            return;
        // For index 2, cellWidth 60 and a 40-high strip, the underline sits at {120, 38, 60, 2}.
        gfx::Rect place{index * cellWidth, strip->frame().height() - kInspHeight, cellWidth,
                        kInspHeight};
        if (auto insp = uiInspView.lock()) {
            ui::View::animateWithDuration(kInspDuration, [&] { insp->setFrame(place); });
        } else {
            // The first choice creates the underline in place without animation; later choices
            // slide it.
            auto view = ui::View::create(place);
            view->setBackgroundColor(highlightColor());
            strip->addSubview(view);
            uiInspView = view;
        }
    }
}
