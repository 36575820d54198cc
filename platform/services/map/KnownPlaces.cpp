#include "platform/services/map/KnownPlaces.h"

namespace services::map {

namespace {
std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}
}  // namespace

const std::vector<KnownPlaces::Entry>& KnownPlaces::all() {
    static const std::vector<Entry> entries{
        {"北京市东城区东直门南大街5号", {{39.9353, 116.4342}, "北京市东城区东直门南大街5号"}},
        {"北京市西城区西长安街2号", {{39.9043, 116.3838}, "北京市西城区西长安街2号"}},
        {"北京市朝阳区三里屯路19号", {{39.9368, 116.4551}, "北京市朝阳区三里屯路19号院"}},
        {"上海市黄浦区人民大道300号", {{31.2317, 121.4726}, "上海市黄浦区人民大道300号"}},
        {"上海市浦东新区世纪大道1200号", {{31.2286, 121.5437}, "上海市浦东新区世纪大道1200号"}},
        {"广州市天河区珠江西路1号", {{23.1168, 113.3199}, "广东省广州市天河区珠江西路1号"}},
    };
    return entries;
}

std::optional<GeocodeResult> KnownPlaces::find(std::string_view text) {
    std::string_view key = trimmed(text);
    if (key.empty())
        return std::nullopt;
    for (const auto& entry : all()) {
        if (entry.text == key)
            return entry.place;
    }
    return std::nullopt;
}

}  // namespace services::map
