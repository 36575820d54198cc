#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// The comment screen: one comment on the current Find article (commentType 0) or the current
// catalogue item (1). Its opener sets commentType and successFn while the transition is
// prepared; after a post the server accepted, successFn runs and the screen pops itself.
class FindCommentVC : public ui::ViewController {
  public:
    static std::shared_ptr<FindCommentVC> create();
    std::string className() const override { return "FindCommentVC"; }

    std::int64_t commentType = 0;
    std::function<void()> successFn;  // may be empty
    std::weak_ptr<ui::TextView> uiCommentText;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void onBack(ui::Button& sender);
    void onSubmit(ui::Button& sender);
    void reqCommentFind();
    void reqCommentContent();

  protected:
    FindCommentVC() = default;

  private:
    std::string commentText() const;
    // Sends the typed comment with the user's key; a success message, then posted.
    template <class Req>
    void postComment(const std::shared_ptr<Req>& req);
    // After a successful post: successFn, then the pop.
    void posted();
};
