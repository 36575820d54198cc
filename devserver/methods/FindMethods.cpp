/*
 * Serves the Find feed: banner codes and banners, paged article lists, likes, article heads, their
 * comments, and the article body as a raw document. The handlers read from state.find() or
 * state.comments() and pass the web base address so that stored picture paths become addresses.
 * Reading takes an optional key through optionalUser; find_ok requires a signed-in user. A missing
 * article becomes a failure with one shared message.
 */
#include "devserver/methods/FindMethods.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// The user of the call's key, or none: the feed is open to everyone.
const User* optionalUser(const Call& call, const ServerState& state) {
    // An absent key becomes the empty string and is looked up like any other key.
    return state.userForKey(call.param("key").value_or(""));
}

nlohmann::json bannerCodeList(const Call&, ServerState& state) {
    return envelope::ok(state.find().bannerCodes());
}

nlohmann::json banners(const Call& call, ServerState& state) {
    return envelope::ok(state.find().banners(call.require("code"), state.webBaseAddress()));
}

// "status" 2 while a further page follows, 0 on the last.
nlohmann::json find(const Call& call, ServerState& state) {
    const std::string& pageText = call.require("page");
    // The page must be a number with nothing after it. stoll throws on non-numbers and
    // out-of-range values, and the used-count check rejects trailing text, so "2x" fails while "2"
    // passes. Both cases become the same bad-request failure.
    std::int64_t page = 0;
    try {
        std::size_t used = 0;
        page = std::stoll(pageText, &used);
        if (used != pageText.size())
            throw std::invalid_argument(pageText);
    } catch (const std::exception&) {
        throw CallFailure(kStatusBadRequest, "参数错误：page");
    }
    auto result = state.find().page(page, optionalUser(call, state), state.webBaseAddress());
    auto answer = envelope::ok(std::move(result.records));
    answer["status"] = result.more ? 2 : kStatusOk;
    return answer;
}

nlohmann::json findOk(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    // Unknown breaks out of the switch to the shared not-found failure below, so every Like value
    // ends in a return or a throw.
    switch (state.find().like(user, call.require("id"))) {
        case FindBoard::Like::Done:
            return envelope::ok("", "点赞成功");
        case FindBoard::Like::Already:
            throw CallFailure(kStatusAlreadyDone, "您已经赞过了");
        case FindBoard::Like::Unknown:
            break;
    }
    throw CallFailure(kStatusFailed, "文章不存在");
}

nlohmann::json findInfo(const Call& call, ServerState& state) {
    auto head =
        state.find().head(call.require("id"), optionalUser(call, state), state.webBaseAddress());
    // head signals an unknown id with null JSON rather than by throwing.
    if (head.is_null())
        throw CallFailure(kStatusFailed, "文章不存在");
    return envelope::ok(std::move(head));
}

nlohmann::json findInfoComment(const Call& call, ServerState& state) {
    auto comments = state.comments().list(CommentBook::On::Find, call.require("id"));
    for (auto& comment : comments) {
        // Only string img fields of object comments are rewritten; comments of any other shape
        // pass through unchanged.
        if (comment.is_object() && comment.contains("img") && comment["img"].is_string())
            comment["img"] =
                devserver::webAddress(comment["img"].get<std::string>(), state.webBaseAddress());
    }
    return envelope::ok(std::move(comments));
}

// The article XML itself, not an envelope.
MethodTable::Document findInfoList(const Call& call, ServerState& state) {
    auto body = state.find().body(call.require("id"), state.webBaseAddress());
    if (!body)
        throw CallFailure(kStatusFailed, "文章不存在");
    // The board's content type goes out with the text instead of an envelope, which is why this
    // handler is registered with addDocument.
    return {body->contentType, std::move(body->text)};
}

}  // namespace

void addFindMethods(MethodTable& table) {
    table.add("banner_code_list", bannerCodeList);
    table.add("banners", banners);
    table.add("find", find);
    table.add("find_ok", findOk);
    table.add("find_info", findInfo);
    table.add("find_info_comment", findInfoComment);
    table.addDocument("find_info_list", findInfoList);
}

}  // namespace devserver
