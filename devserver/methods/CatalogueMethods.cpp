#include "devserver/methods/CatalogueMethods.h"

#include <algorithm>
#include <charconv>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// Pictures given as paths are served with the web pages.
std::string webAddress(const ServerState& state, const std::string& path) {
    if (path.empty() || path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0)
        return path;
    return state.webBaseAddress() + path;
}

// A row of the list: the stored item without its detail, its picture as an address.
nlohmann::json listRecord(const ServerState& state, const nlohmann::json& item) {
    nlohmann::json row = item;
    row.erase("detail");
    row["img"] = webAddress(state, item.value("img", ""));
    return row;
}

int pageOf(const Call& call) {
    const std::string& text = call.require("page");
    int page = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (ec != std::errc() || end != text.data() + text.size() || page < 1)
        throw CallFailure(kStatusBadRequest, "页码错误");
    return page;
}

// The menu is the bare array: this method has no envelope.
nlohmann::json contentMenu(const Call&, ServerState& state) {
    return state.catalogue().menu();
}

// Pages of a category. "status" 2 while further items follow, 1 on the last page (and on an
// empty category).
nlohmann::json content(const Call& call, ServerState& state) {
    const std::string& id = call.require("id");
    const int page = pageOf(call);
    const auto& catalogue = state.catalogue();
    const std::vector<int>* ids = catalogue.category(id);
    if (!ids)
        throw CallFailure(kStatusFailed, "该分类暂不可用");

    const std::size_t size = static_cast<std::size_t>(catalogue.pageSize());
    const std::size_t first = std::min(ids->size(), (static_cast<std::size_t>(page) - 1) * size);
    const std::size_t last = std::min(ids->size(), first + size);
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t i = first; i < last; ++i)
        rows.push_back(listRecord(state, *catalogue.item((*ids)[i])));
    nlohmann::json answer = envelope::ok(std::move(rows));
    answer["status"] = last < ids->size() ? 2 : 1;
    return answer;
}

// The detail record of an item: the stored detail with its picture as an address, its
// description fragment, and a performance's venue.
nlohmann::json detailRecord(const ServerState& state, const nlohmann::json& item) {
    const nlohmann::json& stored = item["detail"];
    nlohmann::json record = stored;
    record.erase("detailHtml");
    record.erase("venue");
    record["img"] = webAddress(state, item.value("img", ""));
    record["detail"] = state.catalogue().fragment(stored.value("detailHtml", ""));
    if (auto venueId = stored.find("venue"); venueId != stored.end()) {
        if (const Venue* venue = state.venues().find(venueId->get<std::string>())) {
            record["addressName"] = venue->name;
            record["addr"] = venue->address;
            record["tel"] = venue->tel;
        }
    }
    return record;
}

const nlohmann::json& requireItem(const Call& call, const ServerState& state) {
    const nlohmann::json* item = state.catalogue().item(call.require("id"));
    if (!item)
        throw CallFailure(kStatusFailed, "内容不存在");
    return *item;
}

nlohmann::json contentInfo(const Call& call, ServerState& state) {
    return envelope::ok(detailRecord(state, requireItem(call, state)));
}

// Sample comments name their writers' pictures by path.
nlohmann::json contentComment(const Call& call, ServerState& state) {
    nlohmann::json list = state.comments().list(CommentBook::On::Content, call.require("id"));
    for (auto& record : list)
        record["img"] = webAddress(state, record.value("img", ""));
    return envelope::ok(std::move(list));
}

// Without a valid key nothing is a favourite.
nlohmann::json isFav(const Call& call, ServerState& state) {
    const nlohmann::json& item = requireItem(call, state);
    const User* user = state.userForKey(call.param("key").value_or(""));
    const bool favourite = user && state.catalogue().isFavourite(user->id, item["id"].get<int>());
    return envelope::ok({{"isLike", favourite ? 1 : 0}});
}

nlohmann::json favContent(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    const nlohmann::json& item = requireItem(call, state);
    if (!state.catalogue().addFavourite(user.id, item["id"].get<int>()))
        throw CallFailure(kStatusAlreadyDone, "已经收藏过了");
    return envelope::ok("", "收藏成功");
}

}  // namespace

void addCatalogueMethods(MethodTable& table) {
    table.add("content_menu", contentMenu);
    table.add("content", content);
    table.add("content_info", contentInfo);
    table.add("content_comment", contentComment);
    table.add("ifFav", isFav);
    table.add("fav_content", favContent);
}

}  // namespace devserver
