#pragma once

// A coupon of a user, or one waiting behind a redemption code.

#include <string>
#include <vector>

namespace devserver {

struct Coupon {
    static constexpr int kDiscount = 0;  // takes `priceYuan` off an order
    static constexpr int kExchange = 1;  // pays for one ticket of an order

    std::string id;
    int type = kDiscount;
    std::string title;
    std::string term;    // validity as text, "2026.12.01-2027.03.31"
    std::string expire;  // last day, "2027-03-31"
    std::vector<std::string> desc;
    double priceYuan = 0;     // discount coupons; may carry a fraction (7.5)
    double minSpendYuan = 0;  // an order must reach this goods amount
    std::string code;         // redemption code
    int userId = 0;           // 0: not redeemed yet
    std::string usedBy;       // order id once paid with it; empty while usable
    std::string heldBy;       // the waiting order it is applied to; empty: free
    int orderType = -1;       // the kind of order it is for (Order::kMovie, kPlay); -1: any

    bool appliesTo(int orderKind) const { return orderType < 0 || orderType == orderKind; }

    // "<type>_<id>", as the application names a chosen coupon.
    std::string key() const { return std::to_string(type) + "_" + id; }
};

}  // namespace devserver
