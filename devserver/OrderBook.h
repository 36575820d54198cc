#pragma once

// The orders of the stand-in server, shared by every road that makes, pays or lists them.
//
//   Order order;                          // a prepayment road fills what was bought
//   order.userId = user.id; order.type = Order::kMovie; order.seats = {"5排6座"};
//   Order& placed = state.orders().add(std::move(order));   // id, code, payment time given
//   return envelope::ok(orderInfoRecord(placed, state));    // the answer the checkout reads
//
// An unpaid order can be paid until its deadline; after it, or when cancelled, it is closed and
// the release listeners hear of it (the seat map frees its seats). Coupons live here too: the
// checkout offers and applies them (an applied coupon is held by its order), payment uses them
// up, closing frees them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/CouponBook.h"
#include "devserver/Order.h"

namespace devserver {

class OrderBook {
  public:
    using Clock = std::function<std::int64_t()>;
    using ReleaseListener = std::function<void(const Order&)>;
    static constexpr std::int64_t kPayWindow = 900;  // seconds to pay a new order

    OrderBook();

    // Seconds since 1970; the system clock unless a test sets another.
    std::int64_t now() const { return clock_(); }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Stores a new order: an empty id, code, created time or deadline is given here. Returns
    // the stored order, which stays at its address for the server's run.
    Order& add(Order order);

    Order* find(const std::string& id);
    // The order when it is the user's; none otherwise.
    Order* findOf(const std::string& id, int userId);
    // The order a payment was issued for (a prepay identifier or an order string), whichever
    // of its payments it was.
    Order* findByPayment(const std::string& paytype, const std::string& ref);
    // The user's orders, newest first.
    std::vector<const Order*> ordersOf(int userId) const;

    // Unpaid, not closed and before its deadline.
    bool isPayable(const Order& order) const;
    // Seconds left to pay; 0 once paid, closed or expired.
    std::int64_t secondsLeft(const Order& order) const;

    // Closes an unpaid order (its coupon is free again); false when there is none of that id or
    // it is paid.
    bool cancel(const std::string& id);
    // Closes the unpaid orders whose time ran out. Handlers call it before reading orders.
    void closeExpired();
    void addReleaseListener(ReleaseListener listener);

    // Paid by one of its payments: that payment's provider and delivery, status by kind and
    // delivery, payment time, ticket code, coupon used up.
    void markPaid(Order& order, const Order::Payment& payment);

    CouponBook& coupons() { return coupons_; }
    const CouponBook& coupons() const { return coupons_; }

  private:
    void close(Order& order);
    std::string newId(int type);

    Clock clock_;
    std::vector<std::unique_ptr<Order>> orders_;
    std::vector<ReleaseListener> releaseListeners_;
    CouponBook coupons_;
    int serial_ = 0;
};

}  // namespace devserver
