/*
 * Registers the two comment-posting methods on one shared handler, which differs only in whether
 * the comment goes to a Find article or a catalogue item. The handler needs a signed-in user and
 * refuses the closed id and empty text. For articles it raises the comment count before storing.
 */
#include "devserver/methods/CommentMethods.h"

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

nlohmann::json post(CommentBook::On on, const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    const std::string& id = call.require("id");
    const std::string& msg = call.require("msg");
    // The closed-id check runs first, so id 900 is refused as closed even with an empty message.
    if (id == kClosedCommentsId)
        throw CallFailure(kStatusFailed, "该内容已关闭评论");
    if (msg.empty())
        throw CallFailure(kStatusFailed, "评论内容不能为空");
    // An article's comment count follows its comments.
    if (on == CommentBook::On::Find && !state.find().addComment(id))
        throw CallFailure(kStatusFailed, "文章不存在");
    state.comments().add(on, id, user, msg, state.webBaseAddress());
    return envelope::ok("", "发布成功");
}

nlohmann::json commentFind(const Call& call, ServerState& state) {
    return post(CommentBook::On::Find, call, state);
}

nlohmann::json commentContent(const Call& call, ServerState& state) {
    // The "type" parameter must be present, but its value is not used.
    call.require("type");
    return post(CommentBook::On::Content, call, state);
}

}  // namespace

void addCommentMethods(MethodTable& table) {
    table.add("commnet_find", commentFind);
    table.add("comment_content", commentContent);
}

}  // namespace devserver
