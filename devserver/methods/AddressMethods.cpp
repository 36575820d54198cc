/*
 * Registers the address-book and area methods. Each address handler resolves the signed-in user
 * with requireUser, validates the fields through addressFields and leaves storage to AddressBook.
 * Every refusal is thrown as a CallFailure with a message for the client, and successes are
 * wrapped by envelope::ok.
 */
#include "devserver/methods/AddressMethods.h"

#include <algorithm>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

constexpr const char* kNoAddress = "收货地址不存在";
constexpr const char* kUnknownArea = "地区不存在";

// A telephone number of 7 to 20 digits, with "-", "+" or blanks between them.
bool isTelephone(const std::string& tel) {
    // Lengths are in bytes, and all allowed characters are one byte: "+86 138-0000-0000" has 17
    // bytes and 13 digits and passes, while "123-456" fits the length but has only 6 digits.
    if (tel.size() < 7 || tel.size() > 20)
        return false;
    int digits = 0;
    for (char c : tel) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '-' && c != '+' && c != ' ')
            return false;
    }
    return digits >= 7;
}

// Nothing but blanks: spaces, tabs, line breaks and the ideographic space U+3000.
bool isBlankAddressText(const std::string& text) {
    static const std::string kIdeographicSpace = "\u3000";
    // An empty text counts as blank, since the loop never runs, so an empty name or address is
    // refused like one made of spaces.
    for (std::size_t i = 0; i < text.size();) {
        // The ideographic space is several bytes long, so it is compared as a whole before single
        // bytes are tried.
        if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            i += kIdeographicSpace.size();
        } else if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// The record's fields from the call, checked as the server would before storing them.
nlohmann::json addressFields(const Call& call, ServerState& state) {
    const std::string& name = call.require("name");
    const std::string& tel = call.require("tel");
    const std::string& addr = call.require("addr");
    const std::string& area = call.require("area");
    // The order of checks decides which message the client sees when several fields are wrong:
    // name, telephone, area, then address.
    if (isBlankAddressText(name))
        throw CallFailure(kStatusFailed, "请填写收货人");
    if (!isTelephone(tel))
        throw CallFailure(kStatusFailed, "电话号码格式不正确");
    if (!state.addresses().isKnownArea(area))
        throw CallFailure(kStatusFailed, "请选择正确的省市区");
    if (isBlankAddressText(addr))
        throw CallFailure(kStatusFailed, "请填写详细地址");
    return {{"name", name}, {"tel", tel}, {"addr", addr}, {"area", area}};
}

nlohmann::json addrList(const Call& call, ServerState& state) {
    return envelope::ok(state.addresses().list(requireUser(call, state).id));
}

nlohmann::json addAddr(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    auto fields = addressFields(call, state);
    // Fields are checked before the limit, so malformed input is reported even when the list is
    // full.
    if (state.addresses().count(user.id) >= AddressBook::kMaxPerUser)
        throw CallFailure(kStatusFailed, "收货地址已达上限");
    return envelope::ok(state.addresses().add(user.id, std::move(fields)), "添加成功");
}

nlohmann::json updateAddr(const Call& call, ServerState& state) {
    const std::string& id = call.require("id");
    const User& user = requireUser(call, state);
    auto fields = addressFields(call, state);
    // A false from the book is reported as a missing address.
    if (!state.addresses().update(user.id, id, fields))
        throw CallFailure(kStatusFailed, kNoAddress);
    return envelope::ok("", "修改成功");
}

nlohmann::json deleteAddr(const Call& call, ServerState& state) {
    const std::string& id = call.require("id");
    const User& user = requireUser(call, state);
    if (!state.addresses().remove(user.id, id))
        throw CallFailure(kStatusFailed, kNoAddress);
    return envelope::ok("", "删除成功");
}

nlohmann::json areaList0(const Call&, ServerState& state) {
    return envelope::ok(state.addresses().provinces());
}

nlohmann::json areaList1(const Call& call, ServerState& state) {
    auto rows = state.addresses().cities(call.require("id"));
    // An empty result means the parent id named no known area.
    if (!rows)
        throw CallFailure(kStatusFailed, kUnknownArea);
    return envelope::ok(*rows);
}

nlohmann::json areaList2(const Call& call, ServerState& state) {
    auto rows = state.addresses().districts(call.require("id"));
    if (!rows)
        throw CallFailure(kStatusFailed, kUnknownArea);
    return envelope::ok(*rows);
}

}  // namespace

void addAddressMethods(MethodTable& table) {
    table.add("addr_list", addrList);
    table.add("add_addr", addAddr);
    table.add("update_addr", updateAddr);
    table.add("delete_addr", deleteAddr);
    table.add("area_list_0", areaList0);
    table.add("area_list_1", areaList1);
    table.add("area_list_2", areaList2);
}

}  // namespace devserver
