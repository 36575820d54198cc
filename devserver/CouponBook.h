#pragma once

// The coupons of the stand-in server: those users hold, and those still waiting behind a
// redemption code.

#include <string>
#include <vector>

#include "devserver/Coupon.h"

namespace devserver {

class CouponBook {
  public:
    void add(Coupon coupon);

    // The user's coupons not used yet, in the order they were added (a type of -1: every type).
    std::vector<const Coupon*> usableOf(int userId, int type = -1) const;
    // The coupons the order may apply: the user's unused ones of its kind that no other order
    // holds.
    std::vector<const Coupon*> offeredTo(int userId, const std::string& orderId,
                                         int orderKind) const;
    // The user's coupon named "<type>_<id>", used or not; none when it is not theirs.
    const Coupon* findByKey(int userId, const std::string& key) const;

    enum class Redeem { Added, Unknown, Taken };
    // Gives the coupon behind the code to the user.
    Redeem redeem(int userId, const std::string& code);

    // A coupon applied to a waiting order is held by it until the order is paid (used) or
    // closed unpaid (free again).
    void hold(int userId, const std::string& key, const std::string& orderId);
    void release(const std::string& orderId);
    // Whether the order still holds the coupon, unused.
    bool isHeldBy(int userId, const std::string& key, const std::string& orderId) const;
    void markUsed(int userId, const std::string& key, const std::string& orderId);

  private:
    std::vector<Coupon> coupons_;
};

}  // namespace devserver
