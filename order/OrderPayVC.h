#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "order/PendingPayment.h"
#include "platform/services/wechat/PayRequest.h"
#include "platform/services/wechat/ResponseReceiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

class ReqBase;
class SelectETicketVC;

// The order confirmation: the order's head, delivery, settlement with the coupon and the
// payment types, then payment through WeChat Pay or Alipay. The table is built from row
// dictionaries ({"type": cell class, "data": payload}), one array per section.
class OrderPayVC : public ui::TableViewController, public services::wechat::ResponseReceiver {
  public:
    static std::shared_ptr<OrderPayVC> create();
    std::string className() const override { return "OrderPayVC"; }

    bool cancelOrderOnExit = false;  // a fresh movie order is cancelled when the user leaves
    bool orderEditable = true;
    std::weak_ptr<ui::Button> uiBuyBtn;
    std::weak_ptr<ui::View> uiBuyView;
    nlohmann::json metaData = nlohmann::json::array();
    int orderType = 0;       // 0 movie, 1 performance
    int sendType = 0;        // 0 express, 1 pickup, 2 electronic ticket
    int payType = 3;         // 2 WeChat Pay, 3 Alipay
    nlohmann::json addrObj;  // the chosen address; null until one is chosen
    std::weak_ptr<ui::TextField> uiName;
    std::weak_ptr<ui::TextField> uiPhone;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Table model.
    void prepareData();
    nlohmann::json section1Data() const;
    nlohmann::json section2Data() const;
    nlohmann::json section3Data() const;
    nlohmann::json section4Data() const;
    const nlohmann::json& itemMetaFromIndexPath(const ui::IndexPath& path) const;
    bool checkSendTypeParam();

    // Server exchanges.
    void reqOrderInfo();
    void reqUpdateTicket(const std::string& ticket);
    void reqCancelMovieOrder();

    void onBack(ui::Button& sender);

    // Payment.
    void onChangePayType(ui::Button& sender);
    void onPay(ui::Button& sender);
    void onPayMovieByWeChat();
    void onPayMovieByAlipay();
    void onPayPlayByWeChat();
    void onPayPlayByAlipay();
    static std::string signWxPay(const services::wechat::PayRequest& request);
    void onResponse(const services::wechat::BaseResponse& response) override;
    void didPay();

    // Table.
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    // The signing text's seven parts joined, for the sign only; never logged or sent.
    static std::string wxPaySignText(const services::wechat::PayRequest& request);

  protected:
    OrderPayVC() = default;

  private:
    std::shared_ptr<OrderPayVC> self();
    void reload();
    void placeBuyBar();
    // The bar's back: the coupon picker's while it is open, else the screen's.
    void onBarBack(ui::Button& sender);
    void leave();
    // The coupon picker went away, whichever way.
    void pickerClosed();
    // Fills a name or phone field from what the user typed here, lets it take touches while the
    // order is editable, and follows its typing.
    void setupInputField(const std::shared_ptr<ui::TextField>& field,
                         const std::optional<std::string>& kept,
                         void (OrderPayVC::*onChanged)(ui::TextField&));
    void onNameChanged(ui::TextField& field);
    void onPhoneChanged(ui::TextField& field);
    std::string fieldText(const std::weak_ptr<ui::TextField>& field) const;
    void setupPayButton(ui::Button& button, int tag);
    template <class Req>
    void sendTicketUpdate(std::shared_ptr<Req> req, const std::string& ticket);
    template <class Req>
    void sendMoviePayment(std::shared_ptr<Req> req, bool weChat);
    template <class Req>
    void sendPlayPayment(std::shared_ptr<Req> req, bool weChat);
    // Sends a filled payment request and hands its answer to the chosen wallet.
    void sendPayment(std::shared_ptr<ReqBase> req, bool weChat);
    void payWithWeChat(const std::string& prepayId);
    void payWithAlipay(const std::string& orderString);

    std::optional<std::string> typedName_;
    std::optional<std::string> typedPhone_;
    std::weak_ptr<SelectETicketVC> picker_;  // the coupon picker while it is open
    PendingPayment payments_;                // the payments whose answers this screen takes
};
