/*
 * Declares the detail screen for one electronic ticket, which acts as its own table data source
 * and delegate. Each view is held through a weak_ptr, so it must be locked and checked before use
 * and is never kept alive from here. detailData and seatAry hold the server's JSON for the ticket
 * and its seat rows.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

// One electronic ticket: title, venue and date over a blurred copy of the picture, the code of a
// movie ticket or the note of a performance ticket, its seats, and a call to the venue.
class eTicketDetailVC : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    static std::shared_ptr<eTicketDetailVC> create();
    std::string className() const override { return "eTicketDetailVC"; }

    std::weak_ptr<ui::ImageView> uiBgImg;
    std::weak_ptr<ui::BlurView> uiBlurView;
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiAddress;
    std::weak_ptr<ui::Label> uiDate;
    std::weak_ptr<ui::Label> uiCinema;
    std::weak_ptr<ui::Label> uiAddressDetail;
    std::weak_ptr<ui::Label> uiCodeTitle;
    std::weak_ptr<ui::Label> uiCode;
    std::weak_ptr<ui::Label> playDesc;
    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::TableView> tView;
    // Starts true, so the movie layout is assumed until something sets it otherwise.
    bool isMovie = true;
    nlohmann::json detailData;
    // Starts as an empty array, so a size-based row count is zero before any seat data arrives.
    nlohmann::json seatAry = nlohmann::json::array();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void reqData();
    void onTel(ui::Button& sender);
    void onBack(ui::Button& sender);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;

  protected:
    // Protected so instances come from create() as shared_ptr; self() and callbacks depend on that
    // ownership.
    eTicketDetailVC() = default;

  private:
    std::shared_ptr<eTicketDetailVC> self();
    void showDetail(const nlohmann::json& data);
};
