#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace services::qq {

// Control flags of a shared news item.
enum ControlFlag : std::uint32_t {
    kControlNone = 0,
    kControlShareToZone = 1,
};

// A link shared to QQ or QZone, with its preview picture.
struct NewsObject {
    std::string url;
    std::string title;
    std::string description;
    std::vector<std::uint8_t> previewImageData;  // encoded picture (PNG)
    std::uint32_t controlFlag = kControlNone;
};

}  // namespace services::qq
