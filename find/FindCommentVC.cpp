/*
 * Lets the user write one comment and send it either on the current Find article or on the current
 * catalogue item, chosen by commentType. loadView builds the text view that commentText later
 * reads. Submit checks the text, then fills a request of the matching kind with the record's id
 * (and its type, for an item), the user's key and the text, and posts it. A successful answer
 * reaches the screen only while it still lives; it runs successFn and then pops back.
 */
#include "find/FindCommentVC.h"

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqFind.h"

namespace {

constexpr const char* kCommentPlaceholder = "写些神马...(300字以内)";
constexpr const char* kCommentEmpty = "评论内容不能为空";
constexpr const char* kCommentPosted = "发布成功";

// The two commentType values that onSubmit dispatches on; FindDetailVC opens this screen with 0.
constexpr std::int64_t kCommentOnFind = 0;
constexpr std::int64_t kCommentOnContent = 1;

// The id or type of a record as the server gave it, number or text.
std::optional<std::string> commentRecordField(const nlohmann::json& record, const char* key) {
    // A non-object record, or one without the key, yields no value, so the request field stays
    // unset instead of failing.
    if (!record.is_object() || !record.contains(key))
        return std::nullopt;
    return textValue(record[key]);
}

}  // namespace

// The constructor is protected, so make_shared cannot reach it. The screen must be owned by a
// shared_ptr because loadView and postComment call shared_from_this.
std::shared_ptr<FindCommentVC> FindCommentVC::create() {
    return std::shared_ptr<FindCommentVC>(new FindCommentVC());
}

void FindCommentVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    // Owning pointer to this screen, used as the bar buttons' target. It works only because create
    // put the screen in a shared_ptr.
    auto me = std::static_pointer_cast<FindCommentVC>(shared_from_this());

    setTitle("发表评论");
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(me, &FindCommentVC::onBack));
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create("发布", me, &FindCommentVC::onSubmit));

    // Fixed frame, 12 in from the top-left and 351 by 200.
    auto text = ui::TextView::create({12, 12, 351, 200});
    text->setFont(gfx::Font::systemFont(15));
    text->layer().borderColor = gfx::Color::lightGrayColor();
    text->layer().borderWidth = 1;
    text->layer().cornerRadius = 4;
    root->addSubview(text);
    // Held weakly because the view hierarchy owns the text view; commentText gives an empty string
    // once it is gone.
    uiCommentText = text;
}

void FindCommentVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Set here because the text view exists only once loadView has run.
    if (auto text = uiCommentText.lock()) {
        text->setPlaceholder(kCommentPlaceholder);
        text->setPlaceholderColor(gfx::Color::grayColor());
    }
}

void FindCommentVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // FindDetailVC hides the bar, so it is shown again here for the back and submit buttons it
    // carries.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void FindCommentVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void FindCommentVC::onSubmit(ui::Button& /*sender*/) {
    // Not trimmed and not limited: the placeholder's limit is advice only.
    if (!checkStr(commentText(), kCommentEmpty))
        return;
    // Any commentType other than 0 or 1 sends nothing.
    if (commentType == kCommentOnFind)
        reqCommentFind();
    else if (commentType == kCommentOnContent)
        reqCommentContent();
}

void FindCommentVC::reqCommentFind() {
    auto* com = getComObj();
    auto req = ReqCommnetFind::create();
    // With no current Find record, the id is left empty.
    req->p->m_id = com->curFind ? commentRecordField(*com->curFind, "id") : std::nullopt;
    postComment(req);
}

void FindCommentVC::reqCommentContent() {
    auto* com = getComObj();
    auto req = ReqCommentContent::create();
    // curContent is read as a record in place; both its id and its type go through
    // commentRecordField.
    req->p->m_id = commentRecordField(com->curContent, "id");
    req->p->m_type = commentRecordField(com->curContent, "type");
    postComment(req);
}

template <class Req>
void FindCommentVC::postComment(const std::shared_ptr<Req>& req) {
    // Both request kinds carry m_key, m_msg and the message fields, which is why one template
    // serves both.
    req->p->m_key = getComObj()->userKey();
    req->p->m_msg = commentText();
    req->noSuccessMsg = false;
    req->successMsg = kCommentPosted;
    // Weak, so a pending post neither keeps the screen alive nor calls into one that has closed.
    std::weak_ptr<FindCommentVC> weak = std::static_pointer_cast<FindCommentVC>(shared_from_this());
    // No failure block is given, so a rejected post never reaches posted and the screen stays open
    // with its text.
    req->post(
        [weak](nlohmann::json&) {
            if (auto screen = weak.lock())
                screen->posted();
        },
        nullptr);
}

std::string FindCommentVC::commentText() const {
    auto text = uiCommentText.lock();
    // Empty when the text view is gone, which checkStr in onSubmit then rejects.
    return text ? text->text() : std::string();
}

void FindCommentVC::posted() {
    // A copy: the block may outlive a change of successFn made while it runs.
    if (auto fn = successFn)
        fn();
    // The pop comes after successFn, so the opener has already been told before this screen
    // leaves.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
