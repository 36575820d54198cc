/*
 * Reads one record field as display text.
 */
#include "movie/MovieFields.h"

#include "common/ComValue.h"

std::string movieField(const nlohmann::json& record, const char* key) {
    return record.is_object() ? textValue(record.value(key, nlohmann::json())) : std::string();
}
