#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/XmlClient.h"
#include "platform/net/XmlParserDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The article of the current Find item: its head, its body read from the article XML as
// headings, paragraphs and pictures, and its comments; with like, comment, share and back.
// The load runs head -> body -> comments; a failed step ends it.
class FindDetailVC : public ui::ViewController,
                     public net::XmlParserDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate {
  public:
    static std::shared_ptr<FindDetailVC> create();
    std::string className() const override { return "FindDetailVC"; }

    std::weak_ptr<ui::TableView> tView;
    std::weak_ptr<ui::Button> uiCommentBtn;
    std::weak_ptr<ui::Button> uiFavouriteBtn;
    nlohmann::json findInfo;                                // the head record
    nlohmann::json findListInfo = nlohmann::json::array();  // the body's blocks
    nlohmann::json findCommentInfo;                         // the comments
    nlohmann::json curItem;                                 // the block being read; null when none

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void reqFindInfo();
    void reqFindInfoList();
    void reqFindInfoComment();

    // The article XML.
    void didStartElement(net::XmlParser& parser, const std::string& elementName,
                         const std::string& namespaceURI, const std::string& qualifiedName,
                         const Attributes& attributes) override;
    void foundCharacters(net::XmlParser& parser, const std::string& text) override;
    void didEndElement(net::XmlParser& parser, const std::string& elementName,
                       const std::string& namespaceURI, const std::string& qualifiedName) override;

    void onBack(ui::Button& sender);
    void onFavourite(ui::Button& sender);
    void onShare(ui::Button& sender);
    void onComment(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override;

    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    // The address of the article XML of an article id.
    static std::string bodyAddress(const std::string& id);

  protected:
    FindDetailVC() = default;

  private:
    std::shared_ptr<FindDetailVC> self();
    void showLiked(bool liked);
    void startBlock(const char* type);
    bool hasComments() const;
    const nlohmann::json& blockAt(std::size_t row) const;
    nlohmann::json commentAt(std::size_t index) const;
    // A paragraph's row height, measured once for the table's width.
    double textRowHeight(ui::TableView& table, std::size_t row, const nlohmann::json& block);

    std::shared_ptr<net::XmlClient> xmlClient_;  // lives while its request runs
    // The body's paragraph heights by row at textWidth_; below 0 when not measured yet.
    std::vector<double> textHeights_;
    double textWidth_ = 0;
};
