/*
 * Helpers shared by the order lists: taking the row array out of a list answer, and fetching one
 * row's full order into shared state.
 */
#include "order/OrderRows.h"

#include <utility>

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderInfo.h"
#include "request/ReqOrder.h"

namespace orderrows {

nlohmann::json listOf(const nlohmann::json& answer) {
    if (answer.is_object() && answer.contains("data") && answer["data"].is_array())
        return answer["data"];
    // Null, not an empty array, for any answer without an array "data".
    return nullptr;
}

void reqOrderInfo(const nlohmann::json& row, std::function<void()> then) {
    auto req = ReqOrderInfo::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_id = recordText(row, "id");
    // An absent type is left out, not sent as a made-up text.
    if (row.is_object() && row.contains("type") && !row["type"].is_null())
        req->p->m_type = recordText(row, "type");
    req->get(
        [then = std::move(then)](nlohmann::json& answer) {
            // Overwrites the shared current order; an answer without "data" sets it to null before
            // `then` runs. No failure handler is passed to get.
            getComObj()->curOrderInfo =
                answer.contains("data") ? std::move(answer["data"]) : nlohmann::json();
            if (then)
                then();
        },
        nullptr);
}

}  // namespace orderrows
