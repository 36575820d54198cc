/*
 * Reads an item record's id and kind through one lookup that returns a shared null for a
 * non-object record or a missing key, so each reader is given null instead of failing on an absent
 * field.
 */
#include "catalogue/GoodsItem.h"

#include "common/ComValue.h"

namespace {

const nlohmann::json& field(const nlohmann::json& item, const char* key) {
    static const nlohmann::json none;
    if (!item.is_object())
        return none;
    auto it = item.find(key);
    return it == item.end() ? none : *it;
}

}  // namespace

std::string goodsId(const nlohmann::json& item) {
    return textValue(field(item, "id"));
}

GoodsType goodsType(const nlohmann::json& item) {
    const auto& type = field(item, "type");
    // A missing type is Other before intValue is asked; for example type 1 gives Play and type 2
    // gives Other.
    if (type.is_null())
        return GoodsType::Other;
    switch (intValue(type)) {
        case 0:
            return GoodsType::Movie;
        case 1:
            return GoodsType::Play;
        default:
            return GoodsType::Other;
    }
}

std::string goodsTypeText(const nlohmann::json& item) {
    return textValue(field(item, "type"));
}
