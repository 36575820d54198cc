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
    // The user's coupon named "<type>_<id>", used or not; none when it is not theirs.
    const Coupon* findByKey(int userId, const std::string& key) const;

    enum class Redeem { Added, Unknown, Taken };
    // Gives the coupon behind the code to the user.
    Redeem redeem(int userId, const std::string& code);

    void markUsed(int userId, const std::string& key, const std::string& orderId);

  private:
    std::vector<Coupon> coupons_;
};

}  // namespace devserver
