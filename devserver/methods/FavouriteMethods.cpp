#include "devserver/methods/FavouriteMethods.h"

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// A favourite as the list reads it: the catalogue row, its picture as an address and its price
// in whole yuan (the catalogue keeps cents).
nlohmann::json favouriteRecord(const ServerState& state, const nlohmann::json& item) {
    nlohmann::json row = item;
    row.erase("detail");
    const std::string img = item.value("img", "");
    if (!img.empty() && img.rfind("http://", 0) != 0 && img.rfind("https://", 0) != 0)
        row["img"] = state.webBaseAddress() + img;
    if (auto price = item.find("price"); price != item.end() && price->is_number())
        row["price"] = price->get<long>() / 100;
    return row;
}

nlohmann::json myFav(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    nlohmann::json rows = nlohmann::json::array();
    for (int id : state.catalogue().favourites(user.id)) {
        if (const nlohmann::json* item = state.catalogue().item(id))
            rows.push_back(favouriteRecord(state, *item));
    }
    return envelope::ok(rows);
}

}  // namespace

void addFavouriteMethods(MethodTable& table) {
    table.add("myfav", myFav);
}

}  // namespace devserver
