#include "platform/net/JsonValueBuilder.h"

#include <tuple>

namespace net {

using json = nlohmann::json;

JsonValueBuilder::JsonValueBuilder(json& root, std::size_t maxDepth)
    : root_(root), maxDepth_(maxDepth) {}

json& JsonValueBuilder::next() {
    if (open_.empty())
        return root_;
    if (auto* items = open_.back()->get_ptr<json::array_t*>())
        return items->emplace_back();
    return *member_;
}

bool JsonValueBuilder::open(json::value_t type) {
    if (open_.size() >= maxDepth_)
        return false;
    json& value = next();
    value = json(type);
    open_.push_back(&value);
    return true;
}

// Keys mostly come sorted, so the end is the likely place; an equal key's value is replaced
// when its new value arrives.
void JsonValueBuilder::key(std::string_view name) {
    auto& members = *open_.back()->get_ptr<json::object_t*>();
    member_ = &members
                   .emplace_hint(members.end(), std::piecewise_construct,
                                 std::forward_as_tuple(name), std::forward_as_tuple())
                   ->second;
}

}  // namespace net
