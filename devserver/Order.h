#pragma once

// One order of the stand-in server, from its creation (a prepayment road) to its tickets.

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct Order {
    // Kinds, as the application codes them.
    static constexpr int kMovie = 0;
    static constexpr int kPlay = 1;
    // Status texts, as the server sends them.
    static constexpr const char* kAwaitingPayment = "待付款";
    static constexpr const char* kAwaitingDispatch = "待发货";
    static constexpr const char* kAwaitingReceipt = "待收获";
    static constexpr const char* kFinished = "已完成";
    static constexpr const char* kClosed = "已关闭";  // expired or cancelled unpaid
    static constexpr const char* kUnpaid = "未支付";  // "paytype" until paid
    // Delivery types of performance orders, as the payment sends them ("sendmode").
    static constexpr int kExpress = 0;
    static constexpr int kNoDelivery = -1;  // movie orders, and before a type is chosen

    // A payment handed to a provider while the order waits. Any of them may complete the
    // order, for the amount and delivery it was issued with.
    struct Payment {
        std::string ref;      // the prepay identifier or order string the provider was given
        std::string paytype;  // the provider, as "paytype" names it
        std::int64_t cents = 0;
        int sendmode = kNoDelivery;
        std::string addrId;
        std::string contactName;
        std::string contactTel;
    };

    std::string id;  // empty: the book gives one
    int userId = 0;
    int type = kMovie;
    std::string code;  // the order number the user sees; empty: the book gives one
    std::string status = kAwaitingPayment;

    // What was bought.
    std::string title;
    std::string img;
    std::string info;        // detail line: date, time, hall or price level
    std::string cinemaname;  // movie orders
    std::string place;       // venue name (performance orders; the cinema for tickets)
    std::string venueAddr;
    std::string venueTel;
    std::string showTime;                   // date and time as display text, for the tickets
    std::string area;                       // hall or seat area, for the tickets
    std::vector<std::string> seats;         // movie orders: "5排6座"; sent as "seat"
    std::vector<std::string> ticketPlaces;  // performance orders: pickup places
    std::string username;                   // prefills a pickup order's name
    int count = 1;
    std::int64_t unitPriceCents = 0;
    std::int64_t shipPriceCents = 0;
    // Free for the road that made the order (the seat map keeps its showing here).
    std::string showingKey;

    // Payment.
    std::int64_t created = 0;   // seconds since 1970
    std::int64_t deadline = 0;  // end of the payment time; 0: the book's window from now
    std::string couponKey;      // "<type>_<id>" of the applied coupon; empty: none
    std::int64_t saveCents = 0;
    std::string paytype = kUnpaid;
    std::string paytime;
    std::vector<Payment> payments;  // issued, in order
    int sendmode = kNoDelivery;     // performance orders: 0 express, 1 pickup, 2 electronic ticket
    std::string addrId;
    std::string contactName;
    std::string contactTel;
    std::string ticketCode;  // the electronic ticket's code, given at payment

    std::int64_t goodsCents() const { return unitPriceCents * count; }
    // Delivery is charged for express only; before a type is chosen the full amount shows.
    std::int64_t shipCentsFor(int mode) const {
        return type == kPlay && mode != kExpress && mode != kNoDelivery ? 0 : shipPriceCents;
    }
    std::int64_t payCentsFor(int mode) const;
    std::int64_t shipCents() const { return shipCentsFor(sendmode); }
    std::int64_t payCents() const { return payCentsFor(sendmode); }
    // The payment issued with that reference by that provider; none when there is none.
    const Payment* issued(const std::string& paytype, const std::string& ref) const;
    bool isPaid() const { return paytype != kUnpaid; }
    // Whether the order has electronic tickets: paid, and not sent by express.
    bool hasTickets() const { return isPaid() && !(type == kPlay && sendmode == 0); }
};

}  // namespace devserver
