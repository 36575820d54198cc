#include "common/ComLogin.h"

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/MainNavVC.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "request/ReqAccount.h"

namespace {

constexpr int kStatusBadKey = -2;

// A failed call has no answer and reads as 0.
std::int64_t statusOf(const nlohmann::json* answer) {
    if (!answer || !answer->is_object())
        return 0;
    auto status = answer->find("status");
    return status != answer->end() ? intValue(*status) : 0;
}

void bringUpLogin(const std::function<void(bool)>& block) {
    auto* com = getComObj();
    com->loginCallBack = block;
    if (auto nav = com->mainNavVC.lock())
        nav->performSegueWithIdentifier("login", nullptr);
}

}  // namespace

void checkLogin(std::function<void(bool)> block) {
    // 1. No key: straight to sign-in.
    auto key = getComObj()->userKey();
    if (!key || key->empty()) {
        bringUpLogin(block);
        return;
    }

    // 2. A silent "me" request.
    auto req = ReqMe::create();
    req->p->m_key = *key;
    req->noLoadingMsg = true;
    req->noSuccessMsg = true;
    req->noFailMsg = true;
    req->get(
        // 3. The profile is stored before the action goes on.
        [block](nlohmann::json& answer) {
            auto data = answer.find("data");
            // Moved, not copied: the answer is this block's to take apart.
            getComObj()->userInfo = data != answer.end() ? std::move(*data) : nlohmann::json();
            if (block)
                block(true);
        },
        // 4. Only a rejected key asks for sign-in; the key itself stays stored.
        [block](nlohmann::json* answer) {
            if (statusOf(answer) == kStatusBadKey) {
                bringUpLogin(block);
                return;
            }
            if (block)
                block(true);
        });
}
