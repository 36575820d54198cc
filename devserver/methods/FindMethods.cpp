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

}  // namespace

void addFindMethods(MethodTable& table) {
    table.add("banner_code_list", bannerCodeList);
    table.add("banners", banners);
    table.add("find", find);
    table.add("find_ok", findOk);
}

}  // namespace devserver
