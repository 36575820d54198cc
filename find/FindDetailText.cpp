#include "find/FindDetailText.h"

#include "common/ComValue.h"
#include "platform/graphics/TextMeasure.h"

std::string findText(const nlohmann::json& record, const char* key) {
    return record.is_object() && record.contains(key) ? textValue(record[key]) : std::string();
}

double findTextHeight(const std::string& text, double fontSize, double width) {
    return gfx::TextMeasure::boundingRect(text, gfx::Font::systemFont(fontSize), {width, 2000})
        .height();
}
