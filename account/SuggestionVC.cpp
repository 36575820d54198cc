/*
 * A feedback screen that builds a bordered text view with back and submit bar buttons, refuses an
 * empty text, and posts the text with the signed-in user's key; on success it pops itself off the
 * navigation stack.
 */
#include "account/SuggestionVC.h"

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kFeedbackTitle = "意见反馈";
constexpr const char* kFeedbackPlaceholder = "写些神马...(300字以内)";
constexpr const char* kFeedbackEmpty = "反馈内容不能为空";
constexpr const char* kFeedbackSent = "发布成功";

}  // namespace

std::shared_ptr<SuggestionVC> SuggestionVC::create() {
    return std::shared_ptr<SuggestionVC>(new SuggestionVC());
}

void SuggestionVC::loadView() {
    ui::ViewController::loadView();
    setTitle(kFeedbackTitle);
    auto me = std::static_pointer_cast<SuggestionVC>(shared_from_this());
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &SuggestionVC::onBack));
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create("提交", me, &SuggestionVC::onSubmit));
    auto text = ui::TextView::create({16, 16, 343, 200});
    text->layer().borderColor = gfx::Color::rgba(0.8, 0.8, 0.8);
    text->layer().borderWidth = 1;
    text->layer().cornerRadius = 4;
    view()->addSubview(text);
    // Only a weak reference is kept; the view hierarchy owns the text view, and readers fall back
    // to an empty string if it is gone.
    uiCommentText = text;
}

void SuggestionVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto text = uiCommentText.lock()) {
        // This runs after loadView, so the text view already exists unless it was released.
        text->setPlaceholder(kFeedbackPlaceholder);
        text->setPlaceholderColor(gfx::Color::lightGrayColor());
    }
}

void SuggestionVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void SuggestionVC::onSubmit(ui::Button& /*sender*/) {
    auto text = uiCommentText.lock();
    // checkStr gets the message for an empty text; a false result stops the request.
    if (!checkStr(text ? text->text() : std::string(), kFeedbackEmpty))
        return;
    reqComment();
}

void SuggestionVC::reqComment() {
    auto text = uiCommentText.lock();
    auto req = ReqFeedBack::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_msg = text ? text->text() : std::string();
    req->noSuccessMsg = false;
    req->successMsg = kFeedbackSent;
    // The callback holds the screen weakly, so a screen closed before the answer is not kept alive
    // and nothing is popped; a failure has no handler here.
    std::weak_ptr<SuggestionVC> weak = std::static_pointer_cast<SuggestionVC>(shared_from_this());
    req->post(
        [weak](nlohmann::json&) {
            auto screen = weak.lock();
            if (auto nav = screen ? screen->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        },
        nullptr);
}

void SuggestionVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
