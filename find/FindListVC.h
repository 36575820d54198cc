#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "find/FindTableView.h"
#include "platform/ui/ViewController.h"

// The "发现" tab: the Find feed, whose article rows open the article, like it, comment on it
// (both behind the sign-in gate) and open the share panel over the tabs.
class FindListVC : public ui::ViewController {
  public:
    using Record = FindTableView::Record;

    static std::shared_ptr<FindListVC> create();
    std::string className() const override { return "FindListVC"; }

    std::weak_ptr<FindTableView> findTableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onItemClick(const Record& record);
    void onLikeClick(const Record& record);
    void onCommentClick(const Record& record);
    void onShareClick(const Record& record);

  protected:
    FindListVC() = default;

  private:
    std::shared_ptr<FindListVC> self();
    // The feed's row of the same article as it is now (a sign-in in between reloads the feed
    // with fresh records); none when the article is no longer listed.
    Record rowOf(const nlohmann::json& record) const;
    void reloadFeed();
};
