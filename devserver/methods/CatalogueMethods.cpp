#include "devserver/methods/CatalogueMethods.h"

#include <algorithm>
#include <charconv>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"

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

}  // namespace

void addCatalogueMethods(MethodTable& table) {
    table.add("content_menu", contentMenu);
    table.add("content", content);
}

}  // namespace devserver
