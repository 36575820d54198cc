/*
 * A placeholder screen whose view is one label filling its bounds, showing the title set at
 * creation, centred.
 */
#include "app/PlaceholderVC.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextAlignment.h"

std::shared_ptr<PlaceholderVC> PlaceholderVC::create(const std::string& title) {
    std::shared_ptr<PlaceholderVC> vc(new PlaceholderVC());
    vc->setTitle(title);
    return vc;
}

void PlaceholderVC::loadView() {
    ui::ViewController::loadView();
    // The label takes the view's bounds as they are at load time.
    auto label = ui::Label::create(view()->bounds());
    label->setText(title());
    label->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(label);
}
