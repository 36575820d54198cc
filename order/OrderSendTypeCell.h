#pragma once

#include <functional>
#include <memory>

#include "order/OrderCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The delivery type of a performance order: express (tag 0), pickup (1), electronic ticket (2),
// the active one orange and underlined.
class OrderSendTypeCell : public OrderCell<OrderSendTypeCell> {
  public:
    static constexpr const char* kClassName = "OrderSendTypeCell";
    static constexpr double kHeight = 70;
    static constexpr double kInspDuration = 0.2;
    static std::shared_ptr<OrderSendTypeCell> create();

    std::weak_ptr<ui::Button> uiBtn1;
    std::weak_ptr<ui::Label> uiLabel1;
    std::weak_ptr<ui::Button> uiBtn2;
    std::weak_ptr<ui::Label> uiLabel2;
    std::weak_ptr<ui::Button> uiBtn3;
    std::weak_ptr<ui::Label> uiLabel3;
    std::weak_ptr<ui::Button> actBtn;
    std::weak_ptr<ui::View> uiInsp;
    std::function<void(int tag)> handleSendTypeChange;

    void drawRect(const gfx::Rect& rect) override;
    void moveInsp();
    void onBtnClick(ui::Button& button);

    // A new cell from the nib gets its underline and shows express chosen; a reused one keeps
    // the last choice.
    static std::shared_ptr<OrderSendTypeCell> cellFromXIB(ui::TableView& table);

  private:
    OrderSendTypeCell() = default;
};
