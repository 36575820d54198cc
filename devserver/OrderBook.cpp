/*
 * Stores the server's orders behind stable pointers and moves them through their states. Each new
 * order gets an id, code, creation time and deadline when it lacks them. Lookups scan the list in
 * order, and a payment lookup matches a provider and reference against each order's issued
 * payments. Closing, by cancel or closeExpired, marks the order closed, frees its coupon, then
 * calls each release listener in the order they were added. markPaid copies the chosen payment's
 * delivery into the order before it picks the status and uses up the coupon.
 */
#include "devserver/OrderBook.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "devserver/PasswordDigest.h"

namespace devserver {

// The saving is clamped before delivery is added: 2 tickets at 4000 with 10000 saved give max(0,
// -2000) = 0, plus shipping for the mode.
std::int64_t Order::payCentsFor(int mode) const {
    return std::max<std::int64_t>(0, goodsCents() - saveCents) + shipCentsFor(mode);
}

const Order::Payment* Order::issued(const std::string& paytype, const std::string& ref) const {
    for (const auto& p : payments) {
        // An empty reference never matches, even against a payment issued with an empty reference.
        if (!ref.empty() && p.ref == ref && p.paytype == paytype)
            return &p;
    }
    return nullptr;
}

// The default clock reads the system time in whole seconds.
OrderBook::OrderBook() : clock_([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

std::string OrderBook::newId(int type) {
    // Unguessable: cancelling an unpaid order takes its id alone.
    return (type == Order::kMovie ? "M" : "P") + randomHex32().substr(0, 12);
}

Order& OrderBook::add(Order order) {
    const std::int64_t t = now();
    // The serial counts every add, including orders that bring their own code, and is never reset.
    // So the fourth add gives DV<yyyyMMdd>0004 with the date in UTC.
    ++serial_;
    if (order.id.empty())
        order.id = newId(order.type);
    if (order.code.empty())
        order.code =
            fmt::format("DV{:%Y%m%d}{:04d}", fmt::gmtime(static_cast<std::time_t>(t)), serial_);
    if (order.created == 0)
        order.created = t;
    if (order.deadline == 0)
        order.deadline = t + kPayWindow;
    // Each order lives in its own allocation, so the returned reference and pointers from find
    // stay valid as the vector grows.
    orders_.push_back(std::make_unique<Order>(std::move(order)));
    return *orders_.back();
}

Order* OrderBook::find(const std::string& id) {
    for (auto& o : orders_) {
        if (o->id == id)
            return o.get();
    }
    return nullptr;
}

Order* OrderBook::findOf(const std::string& id, int userId) {
    Order* order = find(id);
    return order && order->userId == userId ? order : nullptr;
}

Order* OrderBook::findByPayment(const std::string& paytype, const std::string& ref) {
    for (auto& o : orders_) {
        if (o->issued(paytype, ref))
            return o.get();
    }
    return nullptr;
}

std::vector<const Order*> OrderBook::ordersOf(int userId) const {
    std::vector<const Order*> list;
    // Walking from the back and then sorting stably keeps orders created in the same second
    // newest-added first.
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it) {
        if ((*it)->userId == userId)
            list.push_back(it->get());
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Order* a, const Order* b) { return a->created > b->created; });
    return list;
}

bool OrderBook::isPayable(const Order& order) const {
    // The deadline is exclusive: when now equals the deadline the order is no longer payable,
    // which agrees with the <= in closeExpired.
    return !order.isPaid() && order.status == Order::kAwaitingPayment && order.deadline > now();
}

std::int64_t OrderBook::secondsLeft(const Order& order) const {
    return isPayable(order) ? order.deadline - now() : 0;
}

bool OrderBook::cancel(const std::string& id) {
    Order* order = find(id);
    // A closed order returns false here too, so listeners never hear of the same order twice
    // through cancel.
    if (!order || order->isPaid() || order->status != Order::kAwaitingPayment)
        return false;
    close(*order);
    return true;
}

void OrderBook::closeExpired() {
    for (auto& o : orders_) {
        if (!o->isPaid() && o->status == Order::kAwaitingPayment && o->deadline <= now())
            close(*o);
    }
}

void OrderBook::close(Order& order) {
    order.status = Order::kClosed;
    coupons_.release(order.id);
    for (const auto& listener : releaseListeners_)
        listener(order);
}

void OrderBook::addReleaseListener(ReleaseListener listener) {
    releaseListeners_.push_back(std::move(listener));
}

void OrderBook::markPaid(Order& order, const Order::Payment& payment) {
    order.paytype = payment.paytype;
    order.sendmode = payment.sendmode;
    order.addrId = payment.addrId;
    order.contactName = payment.contactName;
    order.contactTel = payment.contactTel;
    order.paytime =
        fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(static_cast<std::time_t>(now())));
    // Only a performance order sent by express waits for dispatch. Movie orders and other
    // deliveries finish at once.
    order.status = order.type == Order::kPlay && order.sendmode == Order::kExpress
                       ? Order::kAwaitingDispatch
                       : Order::kFinished;
    if (order.ticketCode.empty()) {
        // Ten digits without a leading zero, so that it also reads as a number.
        const auto random = std::stoull(randomHex32().substr(0, 12), nullptr, 16);
        // Twelve hex digits give a value below 2^48. Taken modulo 9000000000 and added to
        // 1000000000, it lands in 1000000000..9999999999.
        order.ticketCode = std::to_string(1000000000ULL + random % 9000000000ULL);
    }
    if (!order.couponKey.empty())
        coupons_.markUsed(order.userId, order.couponKey, order.id);
}

}  // namespace devserver
