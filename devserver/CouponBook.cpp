/*
 * Keeps every coupon in one vector. Queries return pointers into it, which add's push_back may
 * invalidate. redeem gives a coded coupon to a user. hold ties it to a waiting order. release
 * frees every coupon that order holds. markUsed records the paying order and drops the hold.
 */
#include "devserver/CouponBook.h"

namespace devserver {

void CouponBook::add(Coupon coupon) {
    coupons_.push_back(std::move(coupon));
}

std::vector<const Coupon*> CouponBook::usableOf(int userId, int type) const {
    std::vector<const Coupon*> list;
    for (const auto& c : coupons_) {
        // userId 0 marks unredeemed coupons, so asking for user 0 yields none.
        if (c.userId == userId && userId != 0 && c.usedBy.empty() && (type < 0 || c.type == type))
            list.push_back(&c);
    }
    return list;
}

std::vector<const Coupon*> CouponBook::offeredTo(int userId, const std::string& orderId,
                                                 int orderKind) const {
    std::vector<const Coupon*> list;
    for (const Coupon* c : usableOf(userId)) {
        // A coupon already held by this same order stays offered, so the order can show its
        // current choice.
        if (c->appliesTo(orderKind) && (c->heldBy.empty() || c->heldBy == orderId))
            list.push_back(c);
    }
    return list;
}

const Coupon* CouponBook::findByKey(int userId, const std::string& key) const {
    for (const auto& c : coupons_) {
        if (c.userId == userId && userId != 0 && c.key() == key)
            return &c;
    }
    return nullptr;
}

CouponBook::Redeem CouponBook::redeem(int userId, const std::string& code) {
    for (auto& c : coupons_) {
        // An empty code never matches, so coupons without a code cannot be redeemed.
        if (c.code.empty() || c.code != code)
            continue;
        // Only the first coupon with the code counts.
        if (c.userId != 0)
            return Redeem::Taken;
        c.userId = userId;
        return Redeem::Added;
    }
    return Redeem::Unknown;
}

void CouponBook::hold(int userId, const std::string& key, const std::string& orderId) {
    for (auto& c : coupons_) {
        if (c.userId == userId && c.key() == key)
            c.heldBy = orderId;
    }
}

void CouponBook::release(const std::string& orderId) {
    for (auto& c : coupons_) {
        if (c.heldBy == orderId)
            c.heldBy.clear();
    }
}

bool CouponBook::isHeldBy(int userId, const std::string& key, const std::string& orderId) const {
    const Coupon* c = findByKey(userId, key);
    // False once the coupon is used, even if this order used it.
    return c && c->heldBy == orderId && c->usedBy.empty();
}

void CouponBook::markUsed(int userId, const std::string& key, const std::string& orderId) {
    for (auto& c : coupons_) {
        // Every coupon of the user with that key is marked.
        if (c.userId == userId && c.key() == key) {
            c.usedBy = orderId;
            c.heldBy.clear();
        }
    }
}

}  // namespace devserver
